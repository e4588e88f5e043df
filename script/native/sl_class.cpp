/*
 * Wraps one native object for scripts. Setup makes the object and one method object per name; the
 * destructor cuts those method objects loose before the native object goes.
 */
#include "script/native/sl_class.h"

#include <exception>
#include <string>

#include "runtime/debug/debug_manager.h"

namespace tav {

TSLClass::~TSLClass() {
  for (const TRef<TSLScrObjMethod>& method : methods_) method->Detach();
  if (!script_class_) return;
  try {
    script_class_->DestroyObject(native_object_);
  } catch (const std::exception& error) {
    // An exception leaving a destructor would end the program, so a failed destroy is only
    // reported.
    DebugError(ClassName() + ".Destroy: " + error.what());
  }
}

void TSLClass::Setup(TScriptClass& script_class,
                     TContextInterfaceImplementation& context_interface) {
  native_object_ = script_class.CreateObject(context_interface);
  // Set only once CreateObject has returned: if that raises, the destructor finds no class and
  // destroys nothing.
  script_class_ = &script_class;
  for (int32_t index = 0;; ++index) {
    const std::string name = script_class.GetMethodName(index);
    if (name.empty()) break;
    const auto method = MakeRef<TSLScrObjMethod>(this, index);
    AddObject(name, method.Get());
    methods_.push_back(method);
  }
}

TRef<TSLObject> TSLClass::CopyObject() const { return const_cast<TSLClass*>(this); }

}  // namespace tav
