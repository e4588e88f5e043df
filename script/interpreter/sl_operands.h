#pragma once

#include <cstdint>
#include <string>

#include "script/interpreter/sl_context.h"

namespace tav {

// Typed access to the operands of a word, depth 0 being the top. The class of an operand is
// checked before it is taken, so an operand of the wrong class ("Invalid class typecast")
// stays on the stack.

// Always inline: words take their operands through it at every call.
template <class T>
[[gnu::always_inline]] inline T& OperandAs(TSLContext& context, int32_t depth) {
  return As<T>(context.OperandStack().Peek(depth));
}

inline TRef<TSLObject> PopObject(TSLContext& context) { return context.OperandStack().Pop(true); }
inline void DropOperands(TSLContext& context, int32_t count) {
  context.OperandStack().Drop(count);
}
// Replaces the count operands on top by object, which may be one of them.
inline void ReplaceOperands(TSLContext& context, int32_t count, TSLObject* object) {
  context.OperandStack().Replace(count, object);
}
int64_t PopInteger(TSLContext& context);
double PopReal(TSLContext& context);  // a real; an integer is refused
std::string PopString(TSLContext& context);
bool PopBoolean(TSLContext& context);
// The text of an operand that may be a name or a string, as keys of dictionaries may be.
const std::string& KeyOperand(TSLContext& context, int32_t depth);

inline void PushObject(TSLContext& context, TSLObject* object) {
  context.OperandStack().Push(object);
}
void PushInteger(TSLContext& context, int64_t value);
void PushReal(TSLContext& context, double value);
void PushString(TSLContext& context, std::string text);
void PushBoolean(TSLContext& context, bool value);

}  // namespace tav
