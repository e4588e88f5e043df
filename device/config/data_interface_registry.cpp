/*
 * Registers data interfaces and finds them by type name, holding plain pointers, so an interface
 * must outlive its use here. RegisterDataInterface checks all names before it adds the first, so a
 * refused interface leaves no names behind.
 */
#include "device/config/data_interface_registry.h"

#include <algorithm>

#include "device/config/data_interface.h"
#include "runtime/exception.h"

namespace tav {

void TDataInterfaceRegistry::RegisterDataInterface(TDataInterface& data_interface) {
  if (std::find(interfaces_.begin(), interfaces_.end(), &data_interface) != interfaces_.end()) {
    throw Exception(Format("%s.RegisterDataInterface: interface '%s' already registered",
                           owner_class_, data_interface.Name));
  }
  // type_index_ knows only interfaces registered earlier; this list catches a name that the new
  // interface itself repeats, such as "Abc" and "ABC".
  std::vector<std::string> names;
  for (int32_t i = 0; i < data_interface.GetTypeCount(); ++i) {
    std::string name = data_interface.GetTypeName(i);
    int32_t index = 0;
    if (type_index_.Find(name, index) ||
        std::any_of(names.begin(), names.end(),
                    [&](const auto& each) { return SameText(each, name); }))
      RaiseDuplicateName();
    names.push_back(std::move(name));
  }
  for (const std::string& name : names) type_index_.Add(name, &data_interface);
  interfaces_.push_back(&data_interface);
}

TDataInterface* TDataInterfaceRegistry::FindDataInterface(const std::string& type_name) const {
  int32_t index = 0;
  return type_index_.Find(type_name, index) ? type_index_.Value(index) : nullptr;
}

}  // namespace tav
