#pragma once

#include <cstdint>
#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

// One parameter-tree module of a drive: the tree name it was found under and, once its
// description file is loaded, the file's dictionary with what its "ModuleInfo" says of it.
class TModuleItem {
 public:
  explicit TModuleItem(std::string tree_name) : TreeName(std::move(tree_name)) {}

  // Keeps the dictionary and takes the fields of its "ModuleInfo"; a key missing there leaves
  // its field as it was.
  void SetModuleDict(TSLDictionary* dictionary);
  TSLDictionary* ModuleDict() const { return module_dict_.Get(); }

  // As the drive, the configuration file or the wizard named it; never the mapped file name.
  const std::string TreeName;
  std::string BaseName;
  std::string SubName;
  std::string BetaInfo;
  int32_t TreeLevel = 0;  // 1 operating system, 2 motion control, 3 interface, 4 application
  int32_t TreeID = 0;
  int32_t Version = 0;
  int32_t SubVersion = 0;

 private:
  TRef<TSLDictionary> module_dict_;
};

}  // namespace tav
