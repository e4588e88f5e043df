/*
 * Loads the edition's data files and answers lookups in them. The load methods share one helper,
 * which opens a file, hands its dictionary to a lambda and shows an error instead of raising it,
 * so the program goes on without what a bad file lacks. The lookups allow for that: counts give 0,
 * searches by name find nothing, and access by index raises.
 */
#include "edition/manager/zeb_manager.h"

#include <exception>
#include <functional>

#include "device/language/program_languages.h"
#include "runtime/exception.h"
#include "runtime/show_message.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"
#include "script/storage/storage_manager.h"
#include "script/values/sl_string.h"

namespace tav {

TZebManager* ZebManager = nullptr;

namespace {

// Reads the file's dictionary and hands it to take; an error of either shows in a message box
// and ends the load, keeping what take had already stored.
void Load(const std::string& path, const std::function<void(const TSLDictionary&)>& take) {
  try {
    const TRef<TSLStorageObject> stored =
        CurrentStorageManager().GetObjectWithAccess(path, saRead);
    take(As<TSLDictionary>(stored->GetData()));
  } catch (const std::exception& e) {
    PostShowMessage(e.what());
  }
}

template <class T>
void TakeIfPresent(const TSLDictionary& file, const char* key, TRef<T>& field) {
  // An absent key leaves the field as it was, so loading a second file does not clear what an
  // earlier one stored.
  if (file.Exists(key)) field = &As<T>(file.GetObjWithName(key));
}

}  // namespace

void TZebManager::LoadCommands(const std::string& path) {
  Load(path, [this](const TSLDictionary& file) { TakeIfPresent(file, "ZebCmds", commands_); });
}

void TZebManager::LoadLanguages(const std::string& path) {
  Load(path,
       [this](const TSLDictionary& file) { TakeIfPresent(file, "ZebLangDef", languages_); });
}

void TZebManager::LoadVendorInfo(const std::string& path) {
  Load(path, [this](const TSLDictionary& file) {
    TakeIfPresent(file, "CompanyInfos", company_infos_);
    // The keys are taken in this order, so an error here keeps the company data already stored but
    // ends the load before "ViewFlags".
    TakeIfPresent(file, "ProductInfos", product_infos_);
    if (file.Exists("ViewFlags")) view_flags_ = file.GetObjWithName("ViewFlags");
  });
}

void TZebManager::LoadMotorTypes(const std::string& path) {
  Load(path,
       [this](const TSLDictionary& file) { TakeIfPresent(file, "MotorType", motor_types_); });
}

void TZebManager::SetLanguage(const std::string& name) { ProgramLanguages.Language = name; }

const std::string& TZebManager::Language() const { return ProgramLanguages.Language; }

// The 0 for a list that was not loaded keeps loops over the commands from reaching GetCommand,
// which would raise.
int32_t TZebManager::GetCommandCount() const { return commands_ ? commands_->GetCount() : 0; }

TSLDictionary& TZebManager::GetCommand(int32_t index) const {
  if (!commands_) throw Exception(Format("TZebManager.GetCommand: no command %d", index));
  return As<TSLDictionary>(commands_->GetObjAtIndex(index));
}

int32_t TZebManager::IndexOfCommand(const std::string& name) const {
  for (int32_t i = 0; i < GetCommandCount(); ++i) {
    if (GetCommand(i).GetString("CmdName") == name) return i;
  }
  return -1;
}

TRef<TSLRecord> TZebManager::NewCommandRecord(const std::string& name) const {
  const int32_t index = IndexOfCommand(name);
  if (index < 0) return nullptr;
  // The template stays in the list for later records; the caller fills in a copy.
  return As<TSLRecord>(GetCommand(index).GetObjWithName("CmdRec")).Copy();
}

int32_t TZebManager::GetLanguageCount() const {
  return languages_ ? languages_->GetCount() : 0;
}

TSLDictionary& TZebManager::GetLanguage(int32_t index) const {
  if (!languages_) throw Exception(Format("TZebManager.GetLanguage: no language %d", index));
  return As<TSLDictionary>(languages_->GetObjAtIndex(index));
}

TSLDictionary* TZebManager::FindLanguage(const std::string& name) const {
  TSLDictionary* found = nullptr;
  for (int32_t i = 0; i < GetLanguageCount(); ++i) {
    TSLDictionary& language = GetLanguage(i);
    // The loop runs on after a match, so a later entry of the same name wins: with one name at 0
    // and 3, entry 3 is returned. IndexOfCommand does the opposite and stops at the first match.
    if (language.GetString("LanguageName") == name) found = &language;
  }
  return found;
}

std::string TZebManager::GetText(const std::string& key) const {
  const TSLDictionary* language = FindLanguage(Language());
  // The language is looked up at each call, so a change by SetLanguage shows with the next text. A
  // missing language, a missing key and a value that is no string all give the same empty text,
  // which callers cannot tell apart.
  if (!language || !language->Exists(key)) return "";
  const TSLObject* text = language->GetObjWithName(key);
  return Is<TSLString>(text) ? As<TSLString>(text).Value() : "";
}

std::string ZebLanguageText(const std::string& key) {
  return ZebManager ? ZebManager->GetText(key) : "";
}

double TZebManager::MotorValue(int32_t motor_type, const char* key,
                               const char* operation) const {
  // Types count from 1 and the array from 0: with three types, 1 to 3 read entries 0 to 2, while 0
  // and 4 raise. The operation is passed in so that the error names the public getter and not this
  // shared helper.
  if (!motor_types_ || motor_type < 1 || motor_type > motor_types_->GetCount()) {
    throw Exception(Format("TZebManager.%s: no motor type %d", operation, motor_type));
  }
  return As<TSLDictionary>(motor_types_->GetObjAtIndex(motor_type - 1)).GetReal(key);
}

double TZebManager::GetMaxCurrent(int32_t motor_type) const {
  return MotorValue(motor_type, "MaxCurrent", "GetMaxCurrent");
}

double TZebManager::GetPhaseRes(int32_t motor_type) const {
  return MotorValue(motor_type, "PhaseRes", "GetPhaseRes");
}

double TZebManager::GetForceConst(int32_t motor_type) const {
  return MotorValue(motor_type, "ForceConst", "GetForceConst");
}

}  // namespace tav
