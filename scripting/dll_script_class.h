#pragma once

#include <cstdint>
#include <string>

#include "script/native/script_class.h"
#include "scripting/dynamic_library.h"
#include "scripting/script_class_library.h"

namespace tav {

// A script class of a user's library: each operation calls the library's function of the same
// name with the class's index in the library first. The class holds its own load of the
// library, so the library stays while the class does.
class TDLLScriptClass final : public TScriptClass {
 public:
  // Loads the library at path (a program path) and finds its four functions. A library that
  // cannot be loaded raises "Unable to load DLL with name '<path>'", the first function missing
  // "TDLLScriptClass.Create: function with name '<function>' in DLL '<path>' not found".
  TDLLScriptClass(const std::string& path, int32_t class_index);

  void* CreateObject(TContextInterfaceImplementation& context_interface) override;
  void DestroyObject(void* native_object) override;
  void ExecuteMethod(void* native_object, int32_t method_index,
                     TContextInterfaceImplementation& context_interface) override;
  std::string GetMethodName(int32_t method_index) override;

 private:
  template <class T>
  T FindFunction(const char* name, const std::string& path) const;

  TDynamicLibrary library_;
  int32_t class_index_;
  TCreateObjectFunction create_object_;
  TDestroyObjectFunction destroy_object_;
  TExecuteMethodFunction execute_method_;
  TGetMethodNameFunction get_method_name_;
};

}  // namespace tav
