/*
 * Builds the three stacks with their depth limits, and puts tokenizers on the execution stack and
 * takes them off. DropTokenizer leaves at most one spare block tokenizer, which CallBlock takes
 * for its next block.
 */
#include "script/interpreter/sl_context.h"

#include <typeinfo>

#include "script/native/context_interface_implementation.h"
#include "script/native/dictionary_stack_interface.h"
#include "script/values/script_limits.h"
#include "script/values/sl_ident.h"
#include "script/interpreter/sl_object_tokenizer.h"

namespace tav {

TSLContext::TSLContext()
    : operand_stack_(MakeRef<TSLStack>().Get()),
      execution_stack_(MakeRef<TSLStack>().Get()),
      dictionary_stack_(std::make_unique<TDictionaryStackInterface>(MakeRef<TSLStack>().Get())),
      context_interface_(std::make_unique<TContextInterfaceImplementation>(*this)) {
  const TScriptLimits& limits = ScriptLimits();
  operand_stack_.Stack().SetMaxDepth(limits.operand_stack, "operand stack overflow");
  execution_stack_.Stack().SetMaxDepth(limits.execution_stack, "execution stack overflow");
  dictionary_stack_->Stack().SetMaxDepth(limits.dictionary_stack, "dictionary stack overflow");
}

TSLContext::~TSLContext() = default;

void TSLContext::ExecuteWord(const std::string& name) {
  execution_stack_.Push(MakeRef<TSLObjectTokenizer>(MakeRef<TSLIdent>(name, true).Get()).Get());
}

void TSLContext::DropTokenizer() {
  TRef<TSLObject> top = execution_stack_.Pop(true);
  const TSLObject& dropped = *top;
  // A count of 1 means that top is the only holder, so nobody sees the tokenizer change. The exact
  // type keeps out derived tokenizers, which CallBlock would wrongly reuse as plain ones.
  if (spare_block_tokenizer_ || dropped.RefCount() != 1 ||
      typeid(dropped) != typeid(TSLBlockTokenizer))
    return;
  // Lets go of the block, so that the spare does not keep it alive.
  static_cast<TSLBlockTokenizer*>(top.Get())->SetBlock(nullptr);
  spare_block_tokenizer_ = std::move(top);
}

}  // namespace tav
