/*
 * Handles script exceptions and early exits by rearranging the execution stack, on which running
 * blocks, loops and procedures lie as tokenizers. The protecting words push two tokenizers, so
 * that the protected block runs first with its handler or final block waiting beneath it. The exit
 * words remove tokenizers from the top until they meet the kind they look for, and raise a script
 * error if there is none.
 */
#include "script/words/sl_exception_procedures.h"

#include "script/interpreter/raise_exception.h"
#include "script/interpreter/raise_script_error.h"
#include "script/composites/sl_block.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/interpreter/sl_operands.h"
#include "script/interpreter/sl_proc_tokenizer.h"
#include "script/interpreter/sl_try_tokenizer.h"

namespace tav {

namespace {
// Pushes the partner tokenizer of the second block and a try tokenizer on the first above it.
template <class TPartner>
void RunProtected(TSLContext& context) {
  // The references keep both blocks alive once their operands are dropped, until the tokenizers
  // have been made from them.
  TRef<TSLBlock> partner_block = &OperandAs<TSLBlock>(context, 0);
  TRef<TSLBlock> protected_block = &OperandAs<TSLBlock>(context, 1);
  DropOperands(context, 2);
  context.ExecutionStack().Push(MakeRef<TPartner>(partner_block.Get()).Get());
  // The depths are taken after both blocks are dropped: with five operands before the word, the
  // recorded operand depth is 3.
  context.ExecutionStack().Push(MakeRef<TSLTryTokenizer>(protected_block.Get(),
                                                         context.OperandStack().GetCount(),
                                                         context.DictionaryStack().GetCount())
                                    .Get());
}

// Drops the top tokenizer; a procedure left this way takes its locals along.
TRef<TSLObject> PopTokenizer(TSLContext& context) {
  TRef<TSLObject> tokenizer = context.ExecutionStack().Pop(true);
  // A procedure that has not started leaves the dictionary stack as it is; a started one cuts it
  // back to its own recorded depth.
  if (const auto* procedure = dynamic_cast<const TSLProcTokenizer*>(tokenizer.Get());
      procedure && procedure->Started()) {
    context.DictionaryStack().CutBack(procedure->DictionaryDepth());
  }
  return tokenizer;
}

// Drops tokenizers up to and with the first that leaves stops at; false when there is none.
bool Leave(TSLContext& context, bool (*leaves)(const TSLObject* tokenizer)) {
  // The test comes after the pop, so the matching tokenizer is gone too. When nothing matches, the
  // execution stack is empty by the time false is returned.
  while (context.ExecutionStack().GetCount() > 0) {
    if (leaves(PopTokenizer(context).Get())) return true;
  }
  return false;
}

bool IsBlockOrLoop(const TSLObject* tokenizer) {
  return dynamic_cast<const TSLBlockTokenizer*>(tokenizer) ||
         dynamic_cast<const TSLLoopTokenizer*>(tokenizer);
}

bool IsLoop(const TSLObject* tokenizer) {
  // Narrower than IsBlockOrLoop, so exitloop passes through plain blocks inside the loop and
  // removes them as well.
  return dynamic_cast<const TSLLoopTokenizer*>(tokenizer) != nullptr;
}
}  // namespace

void TSLTryExceptProcedure::Execute(TSLContext& context) {
  RunProtected<TSLExceptTokenizer>(context);
}

void TSLTryFinallyProcedure::Execute(TSLContext& context) {
  RunProtected<TSLFinallyTokenizer>(context);
}

void TSLRaiseProcedure::Execute(TSLContext& context) {
  auto& implementation = As<TSLContextImplementation>(&context);
  // Without an exception to raise, raising fails like any failure inside it.
  if (context.OperandStack().GetCount() == 0) implementation.SetErrorFlag();
  RaiseException(implementation, PopObject(context).Get());
}

void TSLRaiseSEProcedure::Execute(TSLContext& context) {
  RaiseMessageNow(As<TSLContextImplementation>(&context), PopString(context));
}

void TSLExitBlockProcedure::Execute(TSLContext& context) {
  if (!Leave(context, IsBlockOrLoop))
    RaiseScriptError(context, "exitblock called without enclosing block");
}

void TSLExitLoopProcedure::Execute(TSLContext& context) {
  if (!Leave(context, IsLoop)) RaiseScriptError(context, "exitloop called without enclosing loop");
}

void TSLExitProcProcedure::Execute(TSLContext& context) {
  TContextStackInterface& tokenizers = context.ExecutionStack();
  while (tokenizers.GetCount() > 0) {
    // Peeks rather than pops, because the procedure's tokenizer must stay on the stack: ExitProc
    // tells it to finish, while everything above it is removed.
    if (auto* procedure = dynamic_cast<TSLProcTokenizer*>(tokenizers.Peek(0))) {
      procedure->ExitProc();
      return;
    }
    PopTokenizer(context);
  }
  RaiseScriptError(context, "exitproc called without enclosing procedure");
}

}  // namespace tav
