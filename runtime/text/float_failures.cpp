/*
 * Raises exceptions where plain floating-point arithmetic would quietly give NaN or divide by
 * zero.
 */
#include "runtime/text/float_failures.h"

#include <cmath>

#include "runtime/exception.h"

namespace tav {

void RaiseInvalidFloatOperation() { throw Exception("Invalid floating point operation"); }

void RaiseFloatDivisionByZero() { throw Exception("Floating point division by zero"); }

void RaiseDivisionByZero() { throw Exception("Division by zero"); }

double CheckedReal(double result) {
  if (std::isnan(result)) RaiseInvalidFloatOperation();
  return result;
}

namespace {
template <class TReal>
TReal Divide(TReal a, TReal b) {
  // True for -0.0 as well: 1 / 0 raises the division by zero, 0 / 0 and NaN / 0 the invalid
  // operation.
  if (b == 0) {
    if (a == 0 || std::isnan(a)) RaiseInvalidFloatOperation();
    RaiseFloatDivisionByZero();
  }
  const TReal result = a / b;
  // Infinity / infinity or a NaN operand ends here; a quotient that overflows to infinity is
  // returned.
  if (std::isnan(result)) RaiseInvalidFloatOperation();
  return result;
}
}  // namespace

double RealDivide(double a, double b) { return Divide(a, b); }

long double RealDivide(long double a, long double b) { return Divide(a, b); }

}  // namespace tav
