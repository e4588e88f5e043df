#include "script/words/sl_arithmetic_procedures.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/text/float_failures.h"
#include "script/composites/sl_array.h"
#include "script/values/sl_double.h"
#include "script/values/sl_longint.h"
#include "script/interpreter/sl_operands.h"
#include "script/values/script_limits.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
// Wrap-around arithmetic on 64 bits.
int64_t Wrap(uint64_t value) { return static_cast<int64_t>(value); }
uint64_t Bits(int64_t value) { return static_cast<uint64_t>(value); }

struct TAdd {
  static int64_t Integer(int64_t a, int64_t b) { return Wrap(Bits(a) + Bits(b)); }
  static double Real(double a, double b) { return CheckedReal(a + b); }
};
struct TSub {
  static int64_t Integer(int64_t a, int64_t b) { return Wrap(Bits(a) - Bits(b)); }
  static double Real(double a, double b) { return CheckedReal(a - b); }
};
struct TMul {
  static int64_t Integer(int64_t a, int64_t b) { return Wrap(Bits(a) * Bits(b)); }
  static double Real(double a, double b) { return CheckedReal(a * b); }
};

// Replaces the two operands by a number result. The first operand a, when of the result's class
// and held by the operand stack alone, takes the result itself: nobody else can see it change,
// and a loop that sums up makes no new value at each pass.
template <class TResult, class TValue>
[[gnu::always_inline]] inline void ReplaceTwoByNumber(TSLContext& context, TSLObject* a,
                                                      TValue result) {
  if (a->RefCount() == 1 && Is<TResult>(a)) {
    static_cast<TResult*>(a)->SetValue(result);
    DropOperands(context, 1);
  } else {
    ReplaceOperands(context, 2, MakeRef<TResult>(result).Get());
  }
}

// Each operand is peeked once, and the helpers are inlined (flatten): these run at every pass
// of a counting loop.
template <class TOperation>
[[gnu::flatten]] void IntegerFirst(TSLContext& context) {
  TSLObject* a = context.OperandStack().Peek(1);
  TSLObject* b = context.OperandStack().Peek(0);
  const int64_t a_value = As<TSLLongint>(a).Value();
  if (Is<TSLLongint>(b)) {
    const int64_t result = TOperation::Integer(a_value, static_cast<TSLLongint*>(b)->Value());
    ReplaceTwoByNumber<TSLLongint>(context, a, result);
  } else {
    const double result = TOperation::Real(static_cast<double>(a_value), As<TSLDouble>(b).Value());
    ReplaceOperands(context, 2, MakeRef<TSLDouble>(result).Get());
  }
}

template <class TOperation>
void RealFirst(TSLContext& context) {
  TSLObject* a = context.OperandStack().Peek(1);
  const double a_value = As<TSLDouble>(a).Value();
  const double b = OperandAs<TSLNumber>(context, 0).GetAsReal();
  ReplaceTwoByNumber<TSLDouble>(context, a, TOperation::Real(a_value, b));
}

// Flattened, so that making the result and replacing the operands inline: a loop that builds
// text runs it at every pass.
[[gnu::flatten]] void ConcatenateStrings(TSLContext& context) {
  const std::string& a = OperandAs<TSLString>(context, 1).Value();
  const std::string& b = OperandAs<TSLString>(context, 0).Value();
  CheckStringLength(a.size() + b.size());
  std::string sum;
  sum.reserve(a.size() + b.size());
  sum.append(a).append(b);
  ReplaceOperands(context, 2, MakeRef<TSLString>(std::move(sum)).Get());
}

void AppendToArray(TSLContext& context) {
  const TRef<TSLObject> element = PopObject(context);
  const TRef<TSLObject> array = PopObject(context);
  static_cast<TSLArray*>(array.Get())->Add(element.Get());
}

void DivideNumbers(TSLContext& context) {
  const double a = OperandAs<TSLNumber>(context, 1).GetAsReal();
  const double b = OperandAs<TSLNumber>(context, 0).GetAsReal();
  ReplaceOperands(context, 2, MakeRef<TSLDouble>(RealDivide(a, b)).Get());
}

// Both operands integers: the divisor and the dividend, the divisor checked.
struct TIntegerPair {
  int64_t a;
  int64_t b;
};
TIntegerPair PopIntegerDivision(TSLContext& context) {
  const int64_t b = OperandAs<TSLLongint>(context, 0).Value();
  const int64_t a = OperandAs<TSLLongint>(context, 1).Value();
  if (b == 0) RaiseDivisionByZero();
  DropOperands(context, 2);
  return {a, b};
}

void NegateInteger(TSLContext& context) {
  const int64_t a = OperandAs<TSLLongint>(context, 0).Value();
  ReplaceOperands(context, 1, MakeRef<TSLLongint>(Wrap(0 - Bits(a))).Get());
}

void NegateReal(TSLContext& context) {
  ReplaceOperands(context, 1, MakeRef<TSLDouble>(-OperandAs<TSLDouble>(context, 0).Value()).Get());
}

void AbsInteger(TSLContext& context) {
  const int64_t a = OperandAs<TSLLongint>(context, 0).Value();
  ReplaceOperands(context, 1, MakeRef<TSLLongint>(a < 0 ? Wrap(0 - Bits(a)) : a).Get());
}

void AbsReal(TSLContext& context) {
  ReplaceOperands(context, 1,
                  MakeRef<TSLDouble>(std::fabs(OperandAs<TSLDouble>(context, 0).Value())).Get());
}

// The value and the shift count of "shl" and "shr"; counts from 64 on shift everything out.
struct TShift {
  uint64_t value;
  unsigned count;
};
TShift PopShift(TSLContext& context) {
  const auto count = static_cast<unsigned>(OperandAs<TSLLongint>(context, 0).Value() & 0xFF);
  const uint64_t value = Bits(OperandAs<TSLLongint>(context, 1).Value());
  DropOperands(context, 2);
  return {value, count};
}
}  // namespace

void TSLAddProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(1, IntegerFirst<TAdd>);
  AddProcedure<TSLDouble>(1, RealFirst<TAdd>);
  AddProcedure<TSLString>(1, ConcatenateStrings);
  AddProcedure<TSLArray>(1, AppendToArray);
}

void TSLSubProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(1, IntegerFirst<TSub>);
  AddProcedure<TSLDouble>(1, RealFirst<TSub>);
}

void TSLMulProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(1, IntegerFirst<TMul>);
  AddProcedure<TSLDouble>(1, RealFirst<TMul>);
}

void TSLDivProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(1, DivideNumbers);
  AddProcedure<TSLDouble>(1, DivideNumbers);
}

void TSLIdivProcedure::Execute(TSLContext& context) {
  const auto [a, b] = PopIntegerDivision(context);
  // The one quotient beyond the range wraps around.
  PushInteger(context, b == -1 ? Wrap(0 - Bits(a)) : a / b);
}

void TSLModProcedure::Execute(TSLContext& context) {
  const auto [a, b] = PopIntegerDivision(context);
  PushInteger(context, b == -1 ? 0 : a % b);
}

void TSLNegProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(0, NegateInteger);
  AddProcedure<TSLDouble>(0, NegateReal);
}

void TSLAbsProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(0, AbsInteger);
  AddProcedure<TSLDouble>(0, AbsReal);
}

void TSLShlProcedure::Execute(TSLContext& context) {
  const auto [value, count] = PopShift(context);
  PushInteger(context, count < 64 ? Wrap(value << count) : 0);
}

void TSLShrProcedure::Execute(TSLContext& context) {
  const auto [value, count] = PopShift(context);
  PushInteger(context, count < 64 ? Wrap(value >> count) : 0);
}

}  // namespace tav
