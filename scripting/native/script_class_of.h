#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "runtime/exception.h"
#include "script/native/script_class.h"
#include "scripting/native/script_system.h"

namespace tav {

class TContextInterfaceImplementation;

// A method of a native object: its name and the member function that runs it; none for a named
// method that does nothing.
template <class TObject>
struct TScriptMethod {
  const char* name;
  void (TObject::*run)(TContextInterfaceImplementation& context);
};

// A native script class of the program: its objects are TObject, made with the system source
// when a script makes one, and its methods are the table TObject::Methods() in index order. A
// class is its object class and a name for the pair:
//   class TFooScriptObject {
//    public:
//     explicit TFooScriptObject(const TScriptSystemSource& system);
//     static std::span<const TScriptMethod<TFooScriptObject>> Methods();
//     void Bar(TContextInterfaceImplementation& context);  // pops, acts, pushes
//   };
//   using TFooScriptClass = TScriptClassOf<TFooScriptObject>;
// and one line in RegisterScriptClasses. Classes with the same methods share an object base
// class and its table. An object whose creation pops arguments takes the context as well:
//     TFooScriptObject(const TScriptSystemSource& system, TContextInterfaceImplementation& context);
// What the constructor or a method raises reaches the script as a runtime error with its message,
// and a failed creation makes no object; a method that waits does so through a TScriptWait of its
// object.
template <class TObject>
class TScriptClassOf final : public TScriptClass {
 public:
  explicit TScriptClassOf(TScriptSystemSource system) : system_(std::move(system)) {}

  void* CreateObject(TContextInterfaceImplementation& context) override {
    if constexpr (std::is_constructible_v<TObject, const TScriptSystemSource&,
                                          TContextInterfaceImplementation&>) {
      return new TObject(system_, context);
    } else {
      return new TObject(system_);
    }
  }

  void DestroyObject(void* native_object) override { delete static_cast<TObject*>(native_object); }

  // An index beyond the table raises "undefined method identifier in script class".
  void ExecuteMethod(void* native_object, int32_t method_index,
                     TContextInterfaceImplementation& context) override {
    const auto methods = TObject::Methods();  // the table may be a base class's
    if (method_index < 0 || static_cast<size_t>(method_index) >= methods.size())
      throw Exception("undefined method identifier in script class");
    if (const auto run = methods[static_cast<size_t>(method_index)].run)
      (static_cast<TObject*>(native_object)->*run)(context);
  }

  std::string GetMethodName(int32_t method_index) override {
    const auto methods = TObject::Methods();
    if (method_index < 0 || static_cast<size_t>(method_index) >= methods.size()) return "";
    return methods[static_cast<size_t>(method_index)].name;
  }

 private:
  TScriptSystemSource system_;
};

}  // namespace tav
