#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tav {

class TDirItem;
class TVarItem;
class TVariableService;

// How a variable is addressed.
enum TVarKind : uint8_t {
  vkDevice = 0,       // by its UPID, declared by the drive's module definitions
  vkUserDefined = 1,  // by a memory address, added by the user
};

// A registered variable class: makes a variable of the class in a section of a service.
using TVarItemClass = std::function<std::unique_ptr<TVarItem>(TVariableService& service,
                                                              TVarKind kind, TDirItem& section)>;

// The class of TItem.
template <class TItem>
TVarItemClass VarItemClassOf() {
  return [](TVariableService& service, TVarKind kind, TDirItem& section) {
    return std::unique_ptr<TVarItem>(std::make_unique<TItem>(service, kind, section));
  };
}

}  // namespace tav
