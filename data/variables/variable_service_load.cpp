/*
 * Builds the variable tree from the "VariableArray" records of the modules' definitions. One pass
 * takes modules and records in order, and a record's type name decides whether it opens a
 * directory, adds a variable to the current directory or adds a value to the last enumeration.
 * Record order therefore carries the structure: the current directory and the last enumeration
 * last from one record to the next, even across modules.
 */
#include <initializer_list>
#include <exception>
#include <limits>

#include "data/variables/types/enum_var_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/properties/help_texts.h"
#include "device/services/module_service_base.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"

namespace tav {

namespace {
constexpr int32_t kUserDefinedLevel = 5;
constexpr uint8_t kUserDefinedPermission = 255;

bool IsOneOf(const std::string& type, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (type == name) return true;
  }
  return false;
}

// An integer of a record that must fit TInt.
template <class TInt>
TInt ReadField(const TSLNamedCollection& record, const char* key) {
  const int64_t value = record.GetInteger(key);
  // Compared in 64 bits before the cast, which would otherwise wrap: a Permission of 300 throws
  // here instead of turning into 44.
  if (value < std::numeric_limits<TInt>::min() || value > std::numeric_limits<TInt>::max()) {
    throw Exception(Format("%s %lld out of range", key, static_cast<long long>(value)));
  }
  return static_cast<TInt>(value);
}
}  // namespace

void TVariableService::LoadVariables() {
  // The user-defined directory is current until the first directory record, so a variable record
  // that comes before one lands in it.
  TDirItem* current = &CreateDir(kUserDefinedName, kUserDefinedName, vkUserDefined,
                                 kUserDefinedPermission);
  current->SetLevel(kUserDefinedLevel);
  // The last enumeration; a child joins it when their widths agree.
  TEnumDirVarItem* enumeration = nullptr;
  for (int32_t module = 0; module < module_service_->GetModuleCount(); ++module) {
    const TSLDictionary* definition = module_service_->GetModuleDefinition(module);
    if (!definition) continue;
    visibility_.LoadFlags(*definition);
    if (!definition->Exists("VariableArray")) continue;
    const auto& records = As<TSLArray>(definition->GetObjWithName("VariableArray"));
    for (int32_t i = 0; i < records.GetCount(); ++i) {
      try {
        const auto& record = As<TSLRecord>(records.GetObjAtIndex(i));
        const std::string caption = record.GetString("Caption");
        const int32_t upid = ReadField<int32_t>(record, "UPID");
        const int32_t level = ReadField<int32_t>(record, "Level");
        const uint8_t permission = ReadField<uint8_t>(record, "Permission");
        const std::string type = UpperCase(record.GetTypeName());
        if (IsOneOf(type, {"DIRECTORY", "CAPDIR", "RADIODIR16", "RADIODIRBIT"})) {
          std::string path = caption;
          // Searches from the highest index down for the nearest directory of a lower level. With
          // A at level 1 and B at level 2, a record C of level 2 passes B and becomes "A:C".
          // Without a match the path is the bare caption.
          for (int32_t s = GetDirCount(); s-- > 0;) {
            const TDirItem& parent = GetDirItem(s);
            if (parent.Level() < level) {
              path = parent.Caption() + ":" + caption;
              break;
            }
          }
          current = &CreateDir(std::to_string(upid), path, vkDevice, permission);
          current->LoadHelpTexts(record);
          current->SetLevel(level);
        } else if (IsOneOf(type, {"UINT8", "SINT8", "UINT16", "SINT16", "UINT32", "SINT32",
                                  "UINT48", "SINT48", "BOOL", "TAVFLOAT", "FLOATIEEE754",
                                  "ENUMDIR8", "ENUMDIR16", "STRING"})) {
          TVarItem& item = current->AddVarItem(std::to_string(upid), caption, vkDevice, -1,
                                                record.GetTypeName());
          item.LoadDefinition(record);
          AddHelpTexts(item.Properties(), record);
          // Other variables leave the last enumeration in place, so its children need not follow
          // it directly.
          if (auto* made = dynamic_cast<TEnumDirVarItem*>(&item)) enumeration = made;
        } else if (IsOneOf(type, {"ENUMCHILD8", "ENUMCHILD16"})) {
          const int32_t width = type == "ENUMCHILD8" ? 1 : 2;
          // A child without an enumeration before it, or of another width, is passed over without
          // an error: ENUMCHILD8 needs a data size of 1.
          if (enumeration && enumeration->GetDataSize() == width) {
            enumeration->AddChild(caption, ReadField<int32_t>(record, "ChildValue"), permission);
          }
        }
      } catch (const std::exception& e) {
        throw Exception(Format("module %d, record %d of \"VariableArray\": %s", module + 1, i + 1,
                               e.what()));
      }
    }
  }
}

}  // namespace tav
