/*
 * Computes roots, powers, logarithms, angles and integer conversions on script numbers. Words for
 * fixed operand types implement Execute, while those that take an integer or a real register one
 * handler for each class of the top operand. Operands are read by depth, and where a value can
 * raise an error this happens before DropOperands, so the operands are then still on the stack.
 */
#include "script/words/sl_real_procedures.h"

#include <cmath>
#include <cstdint>

#include "runtime/text/float_failures.h"
#include "runtime/text/real_to_int.h"
#include "script/values/sl_double.h"
#include "script/values/sl_longint.h"
#include "script/interpreter/sl_operands.h"

namespace tav {

namespace {
// Zero and negative numbers are caught first because the C library answers them with minus
// infinity or NaN instead of an exception. A NaN operand passes both comparisons and reaches
// CheckedReal.
double CheckedLog(double x, double (*logarithm)(double)) {
  if (x == 0) RaiseFloatDivisionByZero();
  if (x < 0) RaiseInvalidFloatOperation();
  return CheckedReal(logarithm(x));
}

// The std functions are overloaded; these wrappers give the double versions a plain function
// pointer type.
double Ln(double x) { return std::log(x); }
double Log2(double x) { return std::log2(x); }
double Log10(double x) { return std::log10(x); }

// A real function of one real operand.
void ApplyToReal(TSLContext& context, double (*function)(double)) {
  const double x = OperandAs<TSLDouble>(context, 0).Value();
  const double result = function(x);
  DropOperands(context, 1);
  PushReal(context, result);
}

void SqrtOfNumber(TSLContext& context) {
  const double a = OperandAs<TSLNumber>(context, 0).GetAsReal();
  if (a < 0) RaiseInvalidFloatOperation();
  DropOperands(context, 1);
  PushReal(context, std::sqrt(a));
}

// Integers pass unchanged; a real becomes the integer that to_integer makes of it.
template <int64_t (*ToInteger)(double)>
void RealToInteger(TSLContext& context) {
  const int64_t result = ToInteger(OperandAs<TSLDouble>(context, 0).Value());
  DropOperands(context, 1);
  PushInteger(context, result);
}
// The operand left on the stack is already the result.
void KeepInteger(TSLContext&) {}

// Rounding comes first and the truncation then only changes the type: -2.7 gives -2 here and -3 in
// FloorToInt64.
int64_t CeilToInt64(double value) { return TruncToInt64(std::ceil(value)); }
int64_t FloorToInt64(double value) { return TruncToInt64(std::floor(value)); }
}  // namespace

// Both classes share one handler, which reads the operand as a TSLNumber and so gets a real from
// either.
void TSLSqrtProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(0, SqrtOfNumber);
  AddProcedure<TSLDouble>(0, SqrtOfNumber);
}

void TSLPowerProcedure::Execute(TSLContext& context) {
  const int64_t exponent = OperandAs<TSLLongint>(context, 0).Value();
  // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined behaviour.
  auto factor = static_cast<uint64_t>(OperandAs<TSLLongint>(context, 1).Value());
  DropOperands(context, 2);
  // By squaring, which gives the same product modulo 2^64 as n multiplications.
  uint64_t product = 1;
  // Each bit of n decides whether the current square joins the product. For 3 and n = 5 (binary
  // 101), product becomes 3, factor goes 9 then 81, and the last bit makes 3 * 81 = 243. A
  // negative exponent is replaced by 0, so the loop does not run and 1 remains.
  for (auto n = static_cast<uint64_t>(exponent > 0 ? exponent : 0); n != 0; n >>= 1) {
    if (n & 1) product *= factor;
    factor *= factor;
  }
  PushInteger(context, static_cast<int64_t>(product));
}

void TSLExpProcedure::Execute(TSLContext& context) {
  const double x = OperandAs<TSLDouble>(context, 0).Value();
  const double base = OperandAs<TSLDouble>(context, 1).Value();
  // Raised here because pow would return an infinity; 0 to the 0 passes and gives 1.
  if (base == 0 && x < 0) RaiseFloatDivisionByZero();
  const double result = CheckedReal(std::pow(base, x));
  DropOperands(context, 2);
  PushReal(context, result);
}

void TSLLnProcedure::Execute(TSLContext& context) {
  ApplyToReal(context, [](double x) { return CheckedLog(x, Ln); });
}

void TSLLog2Procedure::Execute(TSLContext& context) {
  ApplyToReal(context, [](double x) { return CheckedLog(x, Log2); });
}

void TSLLog10Procedure::Execute(TSLContext& context) {
  ApplyToReal(context, [](double x) { return CheckedLog(x, Log10); });
}

void TSLLogxProcedure::Execute(TSLContext& context) {
  const auto x = static_cast<double>(OperandAs<TSLLongint>(context, 0).Value());
  const auto base = static_cast<double>(OperandAs<TSLLongint>(context, 1).Value());
  // Change of base: for base 2 and x = 8 this is ln 8 / ln 2 = 3. Base 1 has the logarithm 0,
  // which reaches RealDivide as the divisor.
  const double result = RealDivide(CheckedLog(x, Ln), CheckedLog(base, Ln));
  DropOperands(context, 2);
  PushReal(context, result);
}

void TSLSinProcedure::Execute(TSLContext& context) {
  ApplyToReal(context, [](double x) { return CheckedReal(std::sin(x)); });
}

void TSLCosProcedure::Execute(TSLContext& context) {
  ApplyToReal(context, [](double x) { return CheckedReal(std::cos(x)); });
}

void TSLAtanProcedure::Execute(TSLContext& context) {
  const double x = OperandAs<TSLDouble>(context, 0).Value();
  const double y = OperandAs<TSLDouble>(context, 1).Value();
  DropOperands(context, 2);
  // atan2 takes y first and uses both signs to find the quadrant: y = 1, x = -1 gives 3/4 pi,
  // which atan(y / x) could not tell from -1/4 pi.
  PushReal(context, std::atan2(y, x));
}

void TSLRoundProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(0, KeepInteger);
  AddProcedure<TSLDouble>(0, RealToInteger<RoundToInt64>);
}

void TSLTruncProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(0, KeepInteger);
  AddProcedure<TSLDouble>(0, RealToInteger<TruncToInt64>);
}

void TSLCeilProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(0, KeepInteger);
  AddProcedure<TSLDouble>(0, RealToInteger<CeilToInt64>);
}

void TSLFloorProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(0, KeepInteger);
  AddProcedure<TSLDouble>(0, RealToInteger<FloorToInt64>);
}

}  // namespace tav
