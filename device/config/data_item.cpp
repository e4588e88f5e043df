/*
 * Gives access to the descriptive entries of a data item, kept under "Info" inside its dictionary.
 * The getters and setters look "Info" up through GetInfoDict at each call, so a replaced
 * dictionary takes effect at once; InitDictionary or SetDictionary has to come before them.
 */
#include "device/config/data_item.h"

#include "runtime/exception.h"

namespace tav {

void TDataItem::InitDictionary() {
  dictionary_ = MakeRef<TSLDictionary>();
  dictionary_->SetObjWithName("Info", MakeRef<TSLDictionary>().Get());
}

TSLDictionary& TDataItem::GetInfoDict() const {
  if (!dictionary_) throw Exception("TDataItem.GetInfoDict: no data dictionary");
  return As<TSLDictionary>(dictionary_->GetObjWithName("Info"));
}

std::string TDataItem::GetType() const { return GetInfoDict().GetString("Type"); }

void TDataItem::SetType(const std::string& type) { GetInfoDict().SetString("Type", type); }

void TDataItem::SetVersion(int32_t version) { GetInfoDict().SetInteger("Version", version); }

std::string TDataItem::GetName() const { return GetInfoDict().GetString("Name"); }

void TDataItem::SetName(const std::string& name) { GetInfoDict().SetString("Name", name); }

void TDataItem::SetPath(const std::string& path) { GetInfoDict().SetString("Path", path); }

}  // namespace tav
