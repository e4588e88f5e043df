#pragma once

#include "script/interpreter/sl_internal_procedure.h"
#include "script/interpreter/sl_polymorph_procedure.h"

namespace tav {

// Integer and real arithmetic. Integers are 64-bit and wrap around; an integer and a real
// give a real; the class of the first operand decides.

// a b: the sum; two strings: their concatenation; an array a: b is appended, nothing pushed.
class TSLAddProcedure final : public TSLPolymorphProcedure {
 public:
  TSLAddProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

class TSLSubProcedure final : public TSLPolymorphProcedure {
 public:
  TSLSubProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

class TSLMulProcedure final : public TSLPolymorphProcedure {
 public:
  TSLMulProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// a b: a / b, always a real.
class TSLDivProcedure final : public TSLPolymorphProcedure {
 public:
  TSLDivProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// a b, both integers: the quotient truncated toward 0.
class TSLIdivProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// a b, both integers: the remainder, with the sign of a.
class TSLModProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

class TSLNegProcedure final : public TSLPolymorphProcedure {
 public:
  TSLNegProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

class TSLAbsProcedure final : public TSLPolymorphProcedure {
 public:
  TSLAbsProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// a n: a shifted left by the low 8 bits of n; counts from 64 on give 0.
class TSLShlProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// a n: a shifted right, filling with zeros; counts from 64 on give 0.
class TSLShrProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
