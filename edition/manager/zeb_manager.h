#pragma once

#include <cstdint>
#include <string>

#include "script/values/sl_object.h"

namespace tav {

class TSLArray;
class TSLDictionary;
class TSLRecord;

// The edition's own data files, loaded once at start: the commands of its position table, the
// texts of its windows in every language, its vendor data and its motor types. Each kept value is
// held from the file's top-level object on, so it outlives the file. GUI thread only.
class TZebManager {
 public:
  TZebManager() = default;
  TZebManager(const TZebManager&) = delete;
  TZebManager& operator=(const TZebManager&) = delete;

  // Each load reads the file's dictionary and keeps the values of its keys that are present; a
  // file that is missing, unreadable or no dictionary shows its error in a message box, and what
  // the load had not taken stays absent.
  void LoadCommands(const std::string& path);     // "ZebCmds"
  void LoadLanguages(const std::string& path);    // "ZebLangDef"
  void LoadVendorInfo(const std::string& path);   // "CompanyInfos", "ProductInfos", "ViewFlags"
  void LoadMotorTypes(const std::string& path);   // "MotorType"

  // The edition's language is the program's (ProgramLanguages.Language), which the view
  // settings read at start and save at the end; no check against the language list.
  void SetLanguage(const std::string& name);
  const std::string& Language() const;

  int32_t GetCommandCount() const;
  TSLDictionary& GetCommand(int32_t index) const;  // the list's range error outside it
  // The first command whose "CmdName" equals name exactly; -1 when none does.
  int32_t IndexOfCommand(const std::string& name) const;
  // A copy of the "CmdRec" template of the named command, owned by the caller; nullptr when no
  // command has the name.
  TRef<TSLRecord> NewCommandRecord(const std::string& name) const;

  int32_t GetLanguageCount() const;
  TSLDictionary& GetLanguage(int32_t index) const;
  // The last language whose "LanguageName" equals name exactly; nullptr when none does.
  TSLDictionary* FindLanguage(const std::string& name) const;
  // The key's text in the edition's language; empty without that language or the key.
  std::string GetText(const std::string& key) const;

  // The motor type's values, types numbered from 1; a number outside the table raises
  // "TZebManager.GetMaxCurrent: no motor type <n>" (likewise for the others).
  double GetMaxCurrent(int32_t motor_type) const;
  double GetPhaseRes(int32_t motor_type) const;
  double GetForceConst(int32_t motor_type) const;

  TSLArray* Commands() const { return commands_.Get(); }
  TSLArray* Languages() const { return languages_.Get(); }
  TSLDictionary* CompanyInfos() const { return company_infos_.Get(); }
  TSLDictionary* ProductInfos() const { return product_infos_.Get(); }
  TSLObject* ViewFlags() const { return view_flags_.Get(); }
  TSLArray* MotorTypes() const { return motor_types_.Get(); }

 private:
  double MotorValue(int32_t motor_type, const char* key, const char* operation) const;

  TRef<TSLArray> commands_;
  TRef<TSLArray> languages_;
  TRef<TSLDictionary> company_infos_;
  TRef<TSLDictionary> product_infos_;
  TRef<TSLObject> view_flags_;
  TRef<TSLArray> motor_types_;
};

extern TZebManager* ZebManager;

// ZebManager's GetText; empty before the manager is made.
std::string ZebLanguageText(const std::string& key);

}  // namespace tav
