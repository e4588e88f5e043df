#pragma once

#include "script/interpreter/sl_internal_procedure.h"
#include "script/interpreter/sl_polymorph_procedure.h"

namespace tav {

// Powers, logarithms, angles and the conversions of reals to integers. A failure of the
// floating-point unit (a logarithm of a negative number and the like) raises "Invalid floating
// point operation", one of 0 "Floating point division by zero".

// a: the square root, a real, of an integer or a real.
class TSLSqrtProcedure final : public TSLPolymorphProcedure {
 public:
  TSLSqrtProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// base n, both integers: the product of n factors base, wrapping around; n <= 0 gives 1.
class TSLPowerProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// base x, both reals: base to the x.
class TSLExpProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// x, a real: the natural logarithm.
class TSLLnProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

class TSLLog2Procedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

class TSLLog10Procedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// base x, both integers: the logarithm of x to the base, a real.
class TSLLogxProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// x, a real in radians.
class TSLSinProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

class TSLCosProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// y x, both reals: the angle of the point (x, y), from -pi to pi.
class TSLAtanProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// a: the nearest integer, halves to the even one; an integer stays as it is.
class TSLRoundProcedure final : public TSLPolymorphProcedure {
 public:
  TSLRoundProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// a: the integer toward 0.
class TSLTruncProcedure final : public TSLPolymorphProcedure {
 public:
  TSLTruncProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// a: the smallest integer not below a.
class TSLCeilProcedure final : public TSLPolymorphProcedure {
 public:
  TSLCeilProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// a: the largest integer not above a.
class TSLFloorProcedure final : public TSLPolymorphProcedure {
 public:
  TSLFloorProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

}  // namespace tav
