#pragma once

// The functions a script class library exports, with C linkage, under the names "GetClassName",
// "CreateObject", "DestroyObject", "ExecuteMethod" and "GetMethodName". Scripts load a library
// with the word "loadclass"; each class name it gives becomes a script class.
//
// A name variable is set by the library to a text of its own (a string literal, say), which must
// stay valid until the library is called again; it keeps what it held before the call, so a
// library sets it on every call, to an empty text after its last class or method.
#include "script/native/context_interface.h"

#ifdef __cplusplus
namespace tav {
extern "C" {
#endif

// Names the class with that index, from 0.
typedef void (*TGetClassNameFunction)(int32_t index, TContextText* name);
// A new object of the class; constructor arguments may be popped through the context.
typedef void* (*TCreateObjectFunction)(int32_t class_index, TContextInterface* context);
typedef void (*TDestroyObjectFunction)(int32_t class_index, void* object);
// Runs a method: pops its arguments and pushes its results through the context.
typedef void (*TExecuteMethodFunction)(int32_t class_index, void* object, int32_t method_index,
                                       TContextInterface* context);
// Names the method of the class with that index, from 0.
typedef void (*TGetMethodNameFunction)(int32_t class_index, int32_t method_index,
                                       TContextText* name);

#ifdef __cplusplus
}  // extern "C"
}  // namespace tav
#endif
