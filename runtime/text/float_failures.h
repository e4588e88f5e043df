#pragma once

namespace tav {

// The failures of real and integer arithmetic, raised by explicit checks with the texts the
// program has always shown.
[[noreturn]] void RaiseInvalidFloatOperation();  // "Invalid floating point operation"
[[noreturn]] void RaiseFloatDivisionByZero();    // "Floating point division by zero"
[[noreturn]] void RaiseDivisionByZero();         // "Division by zero", of integers

// The result of a real operation; NaN, which no valid operation gives, raises.
double CheckedReal(double result);
// a / b; a divisor of 0 raises (0 / 0 as an invalid operation).
double RealDivide(double a, double b);
long double RealDivide(long double a, long double b);  // in extended precision

}  // namespace tav
