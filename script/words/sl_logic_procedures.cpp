/*
 * Gives each logic word an integer handler working bitwise and a boolean handler working
 * logically. The words with two operands share two templates and differ only in the standard
 * function object passed in; negation has its own pair of handlers.
 */
#include "script/words/sl_logic_procedures.h"

#include <functional>

#include "script/values/sl_boolean.h"
#include "script/values/sl_longint.h"
#include "script/interpreter/sl_operands.h"

namespace tav {

namespace {
// Both operands must be integers, though only the first one selected this handler.
template <class TOperation>
void Integers(TSLContext& context) {
  const int64_t b = OperandAs<TSLLongint>(context, 0).Value();
  const int64_t a = OperandAs<TSLLongint>(context, 1).Value();
  DropOperands(context, 2);
  PushInteger(context, TOperation()(a, b));
}

template <class TOperation>
void Booleans(TSLContext& context) {
  const bool b = OperandAs<TSLBoolean>(context, 0).Value();
  const bool a = OperandAs<TSLBoolean>(context, 1).Value();
  DropOperands(context, 2);
  PushBoolean(context, TOperation()(a, b));
}

void ComplementInteger(TSLContext& context) {
  const int64_t a = OperandAs<TSLLongint>(context, 0).Value();
  DropOperands(context, 1);
  // The complement equals -a - 1, so 5 gives -6.
  PushInteger(context, ~a);
}

void NegateBoolean(TSLContext& context) {
  const bool a = OperandAs<TSLBoolean>(context, 0).Value();
  DropOperands(context, 1);
  PushBoolean(context, !a);
}
}  // namespace

void TSLAndProcedure::RegisterProcedures() {
  // Index 1 is the operand below the top, which is the first one written.
  AddProcedure<TSLLongint>(1, Integers<std::bit_and<int64_t>>);
  AddProcedure<TSLBoolean>(1, Booleans<std::logical_and<bool>>);
}

void TSLOrProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(1, Integers<std::bit_or<int64_t>>);
  AddProcedure<TSLBoolean>(1, Booleans<std::logical_or<bool>>);
}

void TSLXorProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(1, Integers<std::bit_xor<int64_t>>);
  // Inequality of two booleans is their exclusive or: true with true gives false.
  AddProcedure<TSLBoolean>(1, Booleans<std::not_equal_to<bool>>);
}

void TSLNotProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(0, ComplementInteger);
  AddProcedure<TSLBoolean>(0, NegateBoolean);
}

}  // namespace tav
