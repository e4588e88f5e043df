#pragma once

#include <string>
#include <vector>

#include "runtime/objects/name_index.h"

namespace tav {

class TDataInterface;

// The data interfaces of one device's module service, in registration order (the order of
// export), and their item type names, which compare without regard to case.
class TDataInterfaceRegistry {
 public:
  // owner_class names the service in the refusals.
  explicit TDataInterfaceRegistry(std::string owner_class) : owner_class_(std::move(owner_class)) {}

  // An interface registered before raises "<owner>.RegisterDataInterface: interface '<name>'
  // already registered"; a type name taken "String list does not allow duplicates", the
  // interface then staying out.
  void RegisterDataInterface(TDataInterface& data_interface);
  // nullptr when none handles the type.
  TDataInterface* FindDataInterface(const std::string& type_name) const;
  const std::vector<TDataInterface*>& Interfaces() const { return interfaces_; }

 private:
  std::string owner_class_;
  std::vector<TDataInterface*> interfaces_;
  TNameIndex<TDataInterface*> type_index_;
};

}  // namespace tav
