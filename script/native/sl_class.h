#pragma once

#include <cstdint>
#include <vector>

#include "script/native/script_class.h"
#include "script/composites/sl_dictionary.h"
#include "script/native/sl_scr_obj_method.h"

namespace tav {

class TContextInterfaceImplementation;

// One native object as a script sees it: a dictionary of its methods by name. Copies of it are
// the object itself, so every holder shares one native object, which is destroyed with the last.
class TSLClass final : public TSLDictionary {
 public:
  TSLClass() = default;
  // Detaches the methods, so that a method kept elsewhere no longer reaches the native object,
  // and destroys that object.
  ~TSLClass() override;

  // Makes the native object and adds a method object for each name the class gives, from
  // index 0 up to the first empty name; a name that repeats raises the dictionary's AddObject
  // error.
  void Setup(TScriptClass& script_class, TContextInterfaceImplementation& context_interface);

  TScriptClass& ScriptClass() const { return *script_class_; }
  void* NativeObject() const { return native_object_; }

  TRef<TSLObject> CopyObject() const override;

 private:
  TRef<TScriptClass> script_class_;
  void* native_object_ = nullptr;
  // Every method made by Setup, whether or not the dictionary still holds it.
  std::vector<TRef<TSLScrObjMethod>> methods_;
};

}  // namespace tav
