#pragma once

#include <cstdint>
#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

// One item of a configuration file: its dictionary, whose "Info" names the item
// ("Type", "Version", "Name", "Path") and whose other keys its data interface
// fills.
class TDataItem {
 public:
  TSLDictionary* Dictionary() const { return dictionary_.Get(); }
  void SetDictionary(TSLDictionary* dictionary) { dictionary_ = dictionary; }  // retained
  // A new dictionary holding an empty "Info".
  void InitDictionary();
  // Raises "TDataItem.GetInfoDict: no data dictionary" without one.
  TSLDictionary& GetInfoDict() const;

  std::string GetType() const;
  void SetType(const std::string& type);
  void SetVersion(int32_t version);
  std::string GetName() const;
  void SetName(const std::string& name);
  void SetPath(const std::string& path);

 private:
  TRef<TSLDictionary> dictionary_;
};

}  // namespace tav
