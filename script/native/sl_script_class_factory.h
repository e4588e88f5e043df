#pragma once

#include <cstdint>
#include <string>

#include "script/native/script_class.h"
#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// What a script executes to make an object of a native class: it leaves a new TSLClass on the
// operand stack. Announced classes live in the namespace "Create" under their names.
class TSLScriptClassFactory final : public TSLInternalProcedure {
 public:
  // The flag is kept and not used: 1 for the program's own classes, 0 for library classes.
  TSLScriptClassFactory(TScriptClass* script_class, std::string announced_name,
                        int32_t announce_flag);

  void Execute(TSLContext& context) override;

  TScriptClass& ScriptClass() const { return *script_class_; }
  const std::string& AnnouncedName() const { return announced_name_; }
  int32_t AnnounceFlag() const { return announce_flag_; }

 private:
  TRef<TScriptClass> script_class_;
  std::string announced_name_;
  int32_t announce_flag_;
};

}  // namespace tav
