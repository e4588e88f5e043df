#pragma once

#include "script/interpreter/sl_internal_procedure.h"
#include "script/interpreter/sl_polymorph_procedure.h"

namespace tav {

// Conversions between numbers, strings, names and characters.

// A real truncated toward 0, an integer unchanged, or a string read as an integer.
class TSLCviProcedure final : public TSLPolymorphProcedure {
 public:
  TSLCviProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// A real unchanged, an integer's real value, or a string read as a real.
class TSLCvrProcedure final : public TSLPolymorphProcedure {
 public:
  TSLCvrProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// The text of a number or of a name.
class TSLCvsProcedure final : public TSLPolymorphProcedure {
 public:
  TSLCvsProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// string: a literal name with that text.
class TSLCvnProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// value base: the value's digits in that base.
class TSLCvrsProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// string base: the integer the digits stand for.
class TSLCvriProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// value: its digits in the base-35 alphabet.
class TSLCvrlsProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// string: the integer its base-35 digits stand for.
class TSLCvrliProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// string: whether "cvi" takes it.
class TSLChkiProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// string: whether "cvr" takes it.
class TSLChkrProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// integer: the one-character string of its low 8 bits.
class TSLChrProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// string of one character: its code.
class TSLOrdProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
