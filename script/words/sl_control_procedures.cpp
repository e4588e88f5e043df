/*
 * Runs a script's branches, loops, waits and aborts by taking conditions, counts and blocks off
 * the operand stack and handing the work to the context. Branches pass the chosen block to
 * CallBlock. Loops fill in a tokenizer and push it on the execution stack, so the word itself
 * makes no passes. The loop operands are dropped before that push, so the body starts with an
 * operand stack free of them.
 */
#include "script/words/sl_control_procedures.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

#include "runtime/exception.h"
#include "script/tasks/script_task_interface.h"
#include "script/composites/sl_block.h"
#include "script/values/sl_boolean.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/values/sl_double.h"
#include "script/interpreter/sl_for_tokenizer.h"
#include "script/interpreter/sl_forall_tokenizer.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/interpreter/sl_object_tokenizer.h"
#include "script/interpreter/sl_operands.h"
#include "script/interpreter/sl_repeat_tokenizer.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
void RunRepeatedly(TSLContext& context, TSLArray* block, int32_t count) {
  const auto tokenizer = MakeRef<TSLRepeatTokenizer>();
  tokenizer->SetBlock(block);
  tokenizer->SetRemaining(count);
  context.ExecutionStack().Push(tokenizer.Get());
}

// Takes the top operand, which must be a block, keeping it alive for the caller.
TRef<TSLBlock> PopBlock(TSLContext& context) {
  const TRef<TSLBlock> block = &OperandAs<TSLBlock>(context, 0);
  DropOperands(context, 1);
  return block;
}

// A milliseconds operand as a time-out: below 0 none, beyond the largest one the largest.
uint32_t TimeOutOf(int64_t milliseconds) {
  // A time-out of -5 becomes 0. The clamp works in 64 bits ahead of the narrowing cast, which
  // alone would turn 4294967296 into 0.
  return static_cast<uint32_t>(std::clamp<int64_t>(milliseconds, 0, TSLContext::kNoTimeOut));
}

void PopAndWait(TSLContext& context, const void* waiter) {
  context.Wait(waiter, TimeOutOf(PopInteger(context)));
}

// The value of an operand below blocks, and the blocks, the deepest first.
template <class TOperand, int32_t kBlockCount>
struct TBlocksOn {
  std::decay_t<decltype(std::declval<TOperand&>().Value())> value;
  std::array<TRef<TSLBlock>, kBlockCount> blocks;
};

// Takes an operand and the blocks on it: the blocks are checked from the top down, then the
// operand, before anything is taken.
template <class TOperand, int32_t kBlockCount>
TBlocksOn<TOperand, kBlockCount> PopBlocksOn(TSLContext& context) {
  for (int32_t depth = 0; depth < kBlockCount; ++depth) OperandAs<TSLBlock>(context, depth);
  // The value is copied, because dropping its operand may free it.
  TBlocksOn<TOperand, kBlockCount> taken{OperandAs<TOperand>(context, kBlockCount).Value(), {}};
  // The top block comes off first and goes into the last slot, so blocks[0] is the deepest one.
  for (int32_t i = kBlockCount - 1; i >= 0; --i)
    taken.blocks[static_cast<size_t>(i)] = PopBlock(context);
  DropOperands(context, 1);
  return taken;
}

template <class TKey>
void RunCase(TSLContext& context) {
  const auto [value, blocks] = PopBlocksOn<TKey, 2>(context);
  const TSLBlock& table = *blocks[0];
  // The table holds keys and blocks in turn, and the first match wins. For value 2 in a table of
  // 1, A, 2, B, the key at i = 0 fails and the one at i = 2 calls B at index 3. A last key with no
  // block after it is not looked at.
  for (int32_t i = 0; i + 1 < table.GetCount(); i += 2) {
    const TSLObject* key = table.GetObjAtIndex(i);
    if (Is<TSLIdent>(key)) key = context.LookupObject(static_cast<const TSLIdent*>(key)->Name());
    if (As<TKey>(key).Value() == value) {
      context.CallBlock(&As<TSLBlock>(table.GetObjAtIndex(i + 1)));
      return;
    }
  }
  // Without a match the upper block runs.
  context.CallBlock(blocks[1].Get());
}

void ExecuteName(TSLContext& context) {
  // A new executable name is made from the text, so a literal name can be run too and the
  // operand's own object stays unchanged. This comes before the drop, which may free that object.
  const auto name = MakeRef<TSLIdent>(OperandAs<TSLIdent>(context, 0).Name(), true);
  DropOperands(context, 1);
  context.ExecutionStack().Push(MakeRef<TSLObjectTokenizer>(name.Get()).Get());
}

// The temporary reference lives until Execute returns, so the block is kept alive for the call
// although it has left the operand stack.
void ExecuteBlock(TSLContext& context) { PopBlock(context)->Execute(context); }
}  // namespace

void TSLIfProcedure::Execute(TSLContext& context) {
  const auto [condition, blocks] = PopBlocksOn<TSLBoolean, 1>(context);
  if (condition) context.CallBlock(blocks[0].Get());
}

void TSLIfElseProcedure::Execute(TSLContext& context) {
  const auto [condition, blocks] = PopBlocksOn<TSLBoolean, 2>(context);
  context.CallBlock(blocks[condition ? 0 : 1].Get());
}

void TSLCaseProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(2, RunCase<TSLLongint>);
  AddProcedure<TSLString>(2, RunCase<TSLString>);
}

void TSLLoopProcedure::Execute(TSLContext& context) {
  RunRepeatedly(context, PopBlock(context).Get(), TSLRepeatTokenizer::kForever);
}

void TSLRepeatProcedure::Execute(TSLContext& context) {
  const auto [count, blocks] = PopBlocksOn<TSLLongint, 1>(context);
  RunRepeatedly(context, blocks[0].Get(), static_cast<int32_t>(count));
}

void TSLForProcedure::Execute(TSLContext& context) {
  const auto tokenizer = MakeRef<TSLForTokenizer>();
  auto& body = OperandAs<TSLArray>(context, 0);
  const TSLObject* limit = context.OperandStack().Peek(1);
  // The class of the limit picks the kind of range. With an integer limit the two numbers below it
  // are read as integers, even if they are reals; otherwise all three must be reals.
  if (Is<TSLLongint>(limit)) {
    tokenizer->SetIntegerRange(&body, OperandAs<TSLNumber>(context, 3).GetAsInteger(),
                               OperandAs<TSLNumber>(context, 2).GetAsInteger(),
                               static_cast<const TSLLongint*>(limit)->Value());
  } else {
    tokenizer->SetRealRange(&body, OperandAs<TSLDouble>(context, 3).Value(),
                            OperandAs<TSLDouble>(context, 2).Value(), As<TSLDouble>(limit).Value());
  }
  DropOperands(context, 4);
  context.ExecutionStack().Push(tokenizer.Get());
}

void TSLForallProcedure::Execute(TSLContext& context) {
  const auto tokenizer = MakeRef<TSLForallTokenizer>();
  tokenizer->SetCollection(&OperandAs<TSLCollection>(context, 1), &OperandAs<TSLArray>(context, 0));
  DropOperands(context, 2);
  context.ExecutionStack().Push(tokenizer.Get());
}

void TSLExecProcedure::RegisterProcedures() {
  AddProcedure<TSLIdent>(0, ExecuteName);
  // A procedure is a block too, which runs it as a procedure.
  AddProcedure<TSLBlock>(0, ExecuteBlock);
}

void TSLWaitProcedure::Execute(TSLContext& context) { PopAndWait(context, this); }

void TSLAbortProcedure::Execute(TSLContext& context) {
  TScriptTaskInterface* task = As<TSLContextImplementation>(&context).ScriptTask();
  if (!task) throw Exception("abort: no script task runs this script");
  task->Abort();
}

void TSLTestProcedure::Execute(TSLContext& context) {
  const int32_t call_state = context.GetCallState();
  // States 0, 1 and 2 give 100, 200 and 300, and then the cycle starts again. In state 0, 100 is
  // pushed twice: the wait takes one as its time-out in milliseconds, and the other stays as the
  // result.
  const int64_t value = 100 * (call_state + 1);
  PushInteger(context, value);
  PushInteger(context, value);
  context.SetCallState((call_state + 1) % 3);
  PopAndWait(context, this);
}

}  // namespace tav
