#pragma once

#include "script/interpreter/sl_polymorph_procedure.h"

namespace tav {

// Two integers: bitwise on 64 bits; two booleans: logical. The first operand decides.

class TSLAndProcedure final : public TSLPolymorphProcedure {
 public:
  TSLAndProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

class TSLOrProcedure final : public TSLPolymorphProcedure {
 public:
  TSLOrProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

class TSLXorProcedure final : public TSLPolymorphProcedure {
 public:
  TSLXorProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// An integer: its complement; a boolean: its negation.
class TSLNotProcedure final : public TSLPolymorphProcedure {
 public:
  TSLNotProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

}  // namespace tav
