/*
 * Moves plain C++ values to and from the operand stack, wrapping them in script objects on the way
 * in and unwrapping them on the way out.
 */
#include "script/sl_operands.h"

#include "script/sl_boolean.h"
#include "script/sl_double.h"
#include "script/sl_ident.h"
#include "script/sl_longint.h"
#include "script/sl_string.h"

namespace tav {

int64_t PopInteger(TSLContext& context) {
  // The value is copied out before the pop, since the pop releases the stack's hold on the operand
  // and may destroy it. The other Pop functions keep the same order.
  const int64_t value = OperandAs<TSLLongint>(context, 0).Value();
  context.OperandStack().Pop(false);
  return value;
}

double PopReal(TSLContext& context) {
  const double value = OperandAs<TSLDouble>(context, 0).Value();
  context.OperandStack().Pop(false);
  return value;
}

std::string PopString(TSLContext& context) {
  std::string text = OperandAs<TSLString>(context, 0).Value();
  context.OperandStack().Pop(false);
  return text;
}

bool PopBoolean(TSLContext& context) {
  const bool value = OperandAs<TSLBoolean>(context, 0).Value();
  context.OperandStack().Pop(false);
  return value;
}

// Takes a string or a name as key and leaves it on the stack. The result refers to text inside the
// operand, so it must not be used after that object is gone.
const std::string& KeyOperand(TSLContext& context, int32_t depth) {
  const TSLObject* key = context.OperandStack().Peek(depth);
  if (Is<TSLString>(key)) return static_cast<const TSLString*>(key)->Value();
  return As<TSLIdent>(key).Name();
}

void PushInteger(TSLContext& context, int64_t value) {
  context.OperandStack().Push(MakeRef<TSLLongint>(value).Get());
}

void PushReal(TSLContext& context, double value) {
  context.OperandStack().Push(MakeRef<TSLDouble>(value).Get());
}

void PushString(TSLContext& context, std::string text) {
  context.OperandStack().Push(MakeRef<TSLString>(std::move(text)).Get());
}

void PushBoolean(TSLContext& context, bool value) {
  context.OperandStack().Push(MakeRef<TSLBoolean>(value).Get());
}

}  // namespace tav
