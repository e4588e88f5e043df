#include "script/interpreter/raise_script_error.h"

#include "script/interpreter/raise_exception.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/values/sl_string.h"

namespace tav {

void RaiseScriptError(TSLContext& context, const std::string& message) {
  auto& implementation = As<TSLContextImplementation>(&context);
  if (!implementation.ErrorFlag()) {
    implementation.SetErrorFlag();
    // The word may have dropped its tokenizer before it failed.
    TSLObject* word = implementation.WordToken();
    implementation.SetErrorToken(word ? word : implementation.CurrentSourceToken());
  }
  // Stacks that are full take nothing more: the exception is raised at once.
  if (context.OperandStack().Stack().IsFull() || context.ExecutionStack().Stack().IsFull()) {
    RaiseMessageNow(implementation, message);
    return;
  }
  context.OperandStack().Push(MakeRef<TSLString>(message).Get());
  context.ExecuteWord("raisese");
}

}  // namespace tav
