/*
 * Keeps a module's loaded dictionary and copies the descriptive fields of its "ModuleInfo" into
 * the item.
 */
#include "data/modules/module_item.h"

namespace tav {

namespace {
void TakeText(const TSLDictionary& info, const char* key, std::string& field) {
  if (info.Exists(key)) field = info.GetString(key);
}

void TakeInteger(const TSLDictionary& info, const char* key, int32_t& field) {
  if (info.Exists(key)) field = static_cast<int32_t>(info.GetInteger(key));
}
}  // namespace

void TModuleItem::SetModuleDict(TSLDictionary* dictionary) {
  // Stored ahead of the checks, so a dictionary without "ModuleInfo" still marks the module as
  // loaded. A null pointer drops the dictionary but leaves the fields with their last values.
  module_dict_ = TRef<TSLDictionary>(dictionary);
  if (!dictionary || !dictionary->Exists("ModuleInfo")) return;
  const auto& info = As<TSLDictionary>(dictionary->GetObjWithName("ModuleInfo"));
  TakeText(info, "BaseName", BaseName);
  TakeText(info, "SubName", SubName);
  TakeText(info, "BetaInfo", BetaInfo);
  TakeInteger(info, "Version", Version);
  TakeInteger(info, "SubVersion", SubVersion);
  TakeInteger(info, "TreeID", TreeID);
  TakeInteger(info, "TreeLevel", TreeLevel);
}

}  // namespace tav
