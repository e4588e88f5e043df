#pragma once

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// The words that rearrange the operand stack.

class TSLPopProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// Pushes a deep copy of the top.
class TSLDupProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

class TSLExchProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// n: pushes a deep copy of the operand at depth n, counted after n is taken.
class TSLIndexProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// target source: target takes source's value in place, for every holder of it; target stays.
class TSLAssignProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
