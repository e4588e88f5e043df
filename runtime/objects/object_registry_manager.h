#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// One long-lived program object as the program viewer lists it.
struct TObjectRegistryItem {
  const void* Object = nullptr;  // not owned; identifies the object only
  std::string Name;
  std::string TypeName;
  int32_t Version = 0;
  int32_t Revision = 0;
};

// The program's named objects in registration order. Items are never removed. GUI thread only.
class TObjectRegistryManager {
 public:
  // Fails when Name (compared case-sensitively) is taken; the registry is then unchanged.
  void RegisterObject(const void* object, const std::string& name, const std::string& type_name,
                      int32_t version, int32_t revision);
  bool IsRegistered(const std::string& name) const;
  int32_t GetCount() const;
  const TObjectRegistryItem& GetItem(int32_t index) const;

 private:
  std::vector<TObjectRegistryItem> items_;
};

// The program's object registry, nullptr until the start-up code creates it (first of all).
extern TObjectRegistryManager* ObjectRegistry;

}  // namespace tav
