/*
 * Drops, copies, swaps and overwrites entries of the operand stack. Dup and index push copies,
 * whereas assign changes the object already there.
 */
#include "script/words/sl_stack_procedures.h"

#include <limits>

#include "script/interpreter/sl_operands.h"

namespace tav {

void TSLPopProcedure::Execute(TSLContext& context) { context.OperandStack().Drop(1); }

void TSLDupProcedure::Execute(TSLContext& context) {
  PushObject(context, OperandAs<TSLObject>(context, 0).CopyObject().Get());
}

void TSLExchProcedure::Execute(TSLContext& context) { context.OperandStack().Exchange(0, 1); }

void TSLIndexProcedure::Execute(TSLContext& context) {
  const int64_t depth = PopInteger(context);
  // A depth beyond 32 bits is as far out of the stack as -1.
  const bool in_range = depth >= 0 && depth <= std::numeric_limits<int32_t>::max();
  // A bare cast would turn 4294967296 into 0 and fetch the top.
  const auto fetched = static_cast<int32_t>(in_range ? depth : -1);
  PushObject(context, OperandAs<TSLObject>(context, fetched).CopyObject().Get());
}

void TSLAssignProcedure::Execute(TSLContext& context) {
  // The source must still be on the stack here, so that the target is at depth 1.
  OperandAs<TSLObject>(context, 1).AssignObject(context.OperandStack().Peek(0));
  context.OperandStack().Pop(false);
}

}  // namespace tav
