/*
 * Runs the comparison words: each reads two operands, drops them and pushes one boolean. The
 * ordering words share TSLCompare::Execute and supply only the comparison itself, while equality
 * asks the top operand's IsEqual.
 */
#include "script/composites/sl_compare.h"

#include "runtime/text/format.h"
#include "script/values/sl_number.h"
#include "script/interpreter/sl_operands.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
bool Equal(TSLContext& context) {
  const TSLObject& b = OperandAs<TSLObject>(context, 0);
  const bool equal = b.IsEqual(&OperandAs<TSLObject>(context, 1));
  // Dropped only after the comparison, since b refers to an object on the stack.
  DropOperands(context, 2);
  return equal;
}
}  // namespace

void TSLCompare::Execute(TSLContext& context) {
  bool result;
  if (Is<TSLNumber>(context.OperandStack().Peek(0))) {
    // Operand 1 was pushed first and is the left side: 3 5 under TSLLtProcedure tests 3 < 5.
    result = CompareNumbers(OperandAs<TSLNumber>(context, 1).GetAsReal(),
                            OperandAs<TSLNumber>(context, 0).GetAsReal());
  } else {  // std::string compares its bytes unsigned
    result = CompareStrings(UpperCase(OperandAs<TSLString>(context, 1).Value()),
                            UpperCase(OperandAs<TSLString>(context, 0).Value()));
  }
  DropOperands(context, 2);
  PushBoolean(context, result);
}

void TSLEqProcedure::Execute(TSLContext& context) { PushBoolean(context, Equal(context)); }

void TSLNeProcedure::Execute(TSLContext& context) { PushBoolean(context, !Equal(context)); }

}  // namespace tav
