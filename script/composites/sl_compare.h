#pragma once

#include <string>

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// a b: compares two numbers by their real values, or two strings without regard to the case
// of ASCII letters, byte by byte; the top operand decides which. Pushes the boolean.
class TSLCompare : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) final;

 protected:
  virtual bool CompareNumbers(double a, double b) const = 0;
  virtual bool CompareStrings(const std::string& a, const std::string& b) const = 0;
};

class TSLLtProcedure final : public TSLCompare {
 protected:
  bool CompareNumbers(double a, double b) const override { return a < b; }
  bool CompareStrings(const std::string& a, const std::string& b) const override { return a < b; }
};

class TSLLeProcedure final : public TSLCompare {
 protected:
  bool CompareNumbers(double a, double b) const override { return a <= b; }
  bool CompareStrings(const std::string& a, const std::string& b) const override { return a <= b; }
};

class TSLGtProcedure final : public TSLCompare {
 protected:
  bool CompareNumbers(double a, double b) const override { return a > b; }
  bool CompareStrings(const std::string& a, const std::string& b) const override { return a > b; }
};

class TSLGeProcedure final : public TSLCompare {
 protected:
  bool CompareNumbers(double a, double b) const override { return a >= b; }
  bool CompareStrings(const std::string& a, const std::string& b) const override { return a >= b; }
};

// a b, of any classes: whether b equals a.
class TSLEqProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

class TSLNeProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
