/*
 * Runs a script class whose code lives in a shared library. The constructor loads the library and
 * looks up its functions by name, and each later operation passes the class index on to one of
 * them. Making an object and executing a method go through the context's CallThroughSlots, while
 * destroying and naming call the library directly. The constructor raises unless each function was
 * found, so the operations call the stored pointers without a check.
 */
#include "scripting/dll_script_class.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"

namespace tav {

TDLLScriptClass::TDLLScriptClass(const std::string& path, int32_t class_index)
    : library_(path), class_index_(class_index) {
  // Tested before the lookups, since Symbol gives nullptr without a handle and a failed load would
  // then be reported as a missing "CreateObject".
  if (!library_.IsLoaded()) throw Exception(Format("Unable to load DLL with name '%s'", path));
  create_object_ = FindFunction<TCreateObjectFunction>("CreateObject", path);
  destroy_object_ = FindFunction<TDestroyObjectFunction>("DestroyObject", path);
  execute_method_ = FindFunction<TExecuteMethodFunction>("ExecuteMethod", path);
  get_method_name_ = FindFunction<TGetMethodNameFunction>("GetMethodName", path);
}

template <class T>
T TDLLScriptClass::FindFunction(const char* name, const std::string& path) const {
  const T function = library_.Function<T>(name);
  if (!function) {
    throw Exception(Format("%s.Create: function with name '%s' in DLL '%s' not found",
                           ClassName(), name, path));
  }
  return function;
}

void* TDLLScriptClass::CreateObject(TContextInterfaceImplementation& context_interface) {
  // Stays null until the library has returned an object, so the handler below can tell a failure
  // before that point from one after it.
  void* object = nullptr;
  try {
    context_interface.CallThroughSlots(
        [&] { object = create_object_(class_index_, &context_interface); });
  } catch (...) {
    // The script never sees an object whose making failed.
    if (object) destroy_object_(class_index_, object);
    throw;
  }
  return object;
}

void TDLLScriptClass::DestroyObject(void* native_object) {
  destroy_object_(class_index_, native_object);
}

void TDLLScriptClass::ExecuteMethod(void* native_object, int32_t method_index,
                                    TContextInterfaceImplementation& context_interface) {
  context_interface.CallThroughSlots(
      [&] { execute_method_(class_index_, native_object, method_index, &context_interface); });
}

std::string TDLLScriptClass::GetMethodName(int32_t method_index) {
  TContextText name{"", 0};
  get_method_name_(class_index_, method_index, &name);
  return TextOf(name);
}

}  // namespace tav
