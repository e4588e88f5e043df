#pragma once

#include <cstdint>
#include <string>

#include "runtime/objects/ref_obj.h"

namespace tav {

class TContextInterfaceImplementation;

// A native class as scripts see it: it makes and frees native objects and runs their methods,
// which are named by index. Reference-counted, so that a class stays while its factory or any
// object of it does.
class TScriptClass : public TRefObj {
 public:
  // A new native object; constructor arguments may be popped through the context interface.
  virtual void* CreateObject(TContextInterfaceImplementation& context_interface) = 0;
  virtual void DestroyObject(void* native_object) = 0;
  // Methods take their arguments and leave their results through the context interface.
  virtual void ExecuteMethod(void* native_object, int32_t method_index,
                             TContextInterfaceImplementation& context_interface) = 0;
  // The name of the method with that index; empty when there is none of that index or beyond.
  virtual std::string GetMethodName(int32_t method_index) = 0;
};

}  // namespace tav
