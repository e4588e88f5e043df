/*
 * Runs script texts directly on an interpreter, without a scheduler, and gives the outcome as
 * text. Start() decodes a block and pushes it on the context, RunToEnd() drives the interpreter,
 * and Operands() writes out the operand stack. The context is kept between runs and its operand
 * stack is not cleared here, so operands left by one run are still there in the next.
 */
#include "tests/script/script_runner.h"

#include "runtime/exception.h"
#include "script/words/register_system_procedures.h"
#include "tests/script/script_text_support.h"

namespace tav::test {

TScriptRunner::TScriptRunner(TSLDictionary* script_classes)
    : system_(MakeRef<TSLDictionary>()),
      global_(MakeRef<TSLDictionary>()),
      context_(MakeRef<TSLContextImplementation>()),
      interpreter_(MakeRef<TSLInterpreter>()) {
  RegisterSystemProcedures(*system_);
  context_->AddNamespace("System", system_.Get());
  context_->AddNamespace("Create",
                         script_classes ? script_classes : MakeRef<TSLDictionary>().Get());
  context_->AddNamespace("Global", global_.Get());
}

void TScriptRunner::Define(const std::string& name, const std::string& text) {
  global_->AddObject(name, DecodeText(text).Get());
}

TRef<TSLBlock> TScriptRunner::Start(const std::string& block_text) {
  const TRef<TSLObject> block = DecodeText(block_text, true, "test.sct");
  context_->PushBlock(&As<TSLBlock>(block.Get()));
  return &As<TSLBlock>(block.Get());
}

std::string TScriptRunner::RunToEnd() {
  try {
    while (!interpreter_->Run(*context_)) {
      // Only a used-up time slice is worth another turn. In other states, such as waiting, nothing
      // here would wake the script, and the loop would not end.
      if (context_->GetState() != csTimeSliceOver) return "(stopped)";
    }
  } catch (const Exception& error) {
    return "error: " + error.Message();
  }
  return Operands();
}

std::string TScriptRunner::Run(const std::string& block_text) {
  Start(block_text);
  return RunToEnd();
}

std::string TScriptRunner::Operands() const { return OperandsText(context_->OperandStack()); }

}  // namespace tav::test
