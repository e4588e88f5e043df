/*
 * Moves plain values between words and the operand stack, wrapping them in script objects on the
 * way in. The pops check the class first, so a failed one leaves the stack as it was.
 */
#include "script/interpreter/sl_operands.h"

#include "script/values/sl_boolean.h"
#include "script/values/sl_double.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
template <class T>
auto PopValue(TSLContext& context) {
  // A copy, as auto drops a reference: the value must outlive the object popped next.
  auto value = OperandAs<T>(context, 0).Value();
  context.OperandStack().Pop(false);
  return value;
}
}  // namespace

int64_t PopInteger(TSLContext& context) { return PopValue<TSLLongint>(context); }

double PopReal(TSLContext& context) { return PopValue<TSLDouble>(context); }

std::string PopString(TSLContext& context) { return PopValue<TSLString>(context); }

bool PopBoolean(TSLContext& context) { return PopValue<TSLBoolean>(context); }

// Pops nothing: the text belongs to the operand, so use the reference before that operand leaves
// the stack.
const std::string& KeyOperand(TSLContext& context, int32_t depth) {
  const TSLObject* key = context.OperandStack().Peek(depth);
  if (Is<TSLString>(key)) return static_cast<const TSLString*>(key)->Value();
  return As<TSLIdent>(key).Name();
}

void PushInteger(TSLContext& context, int64_t value) {
  // The temporary reference keeps the new object alive until Push has returned.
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
