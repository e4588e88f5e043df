#pragma once

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// The words of the date and time, and "beep".

// Today's date in the system's short date format.
class TSLDateProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// The time of day in the system's long time format.
class TSLTimeProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// format: the current date and time written with the format letters (see FormatDateTime).
class TSLDateTimeProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// The system's default sound; a program without a sound device makes none.
class TSLBeepProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext&) override {}
};

}  // namespace tav
