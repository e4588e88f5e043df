/*
 * Gives a script a fresh native object each time it is executed.
 */
#include "script/native/sl_script_class_factory.h"

#include <utility>

#include "script/native/sl_class.h"
#include "script/interpreter/sl_context.h"

namespace tav {

TSLScriptClassFactory::TSLScriptClassFactory(TScriptClass* script_class,
                                             std::string announced_name, int32_t announce_flag)
    : script_class_(script_class),
      announced_name_(std::move(announced_name)),
      announce_flag_(announce_flag) {}

void TSLScriptClassFactory::Execute(TSLContext& context) {
  const auto object = MakeRef<TSLClass>();
  // Setup runs before the push, so an error in it leaves no half-built object on the operand
  // stack.
  object->Setup(*script_class_, context.ContextInterface());
  context.OperandStack().Push(object.Get());
}

}  // namespace tav
