#pragma once

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// Script exceptions and the words that leave blocks, loops and procedures early.

// protected handler: runs the protected block; an exception raised in it cuts the operand and
// dictionary stacks back to where the block began and runs the handler with the exception
// object on the operand stack.
class TSLTryExceptProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// protected final: runs the protected block, then the final block, also after an exception,
// which then travels on to the next handler.
class TSLTryFinallyProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// exception: raises any object as a script exception. Without a handler the run ends with the
// "Msg" of a dictionary, the text of a string, or "exception object is not a dictionary".
class TSLRaiseProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// message: raises a dictionary whose "Msg" is the message.
class TSLRaiseSEProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// Leaves the innermost block or loop.
class TSLExitBlockProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// Leaves the innermost loop.
class TSLExitLoopProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// Leaves the innermost procedure, which returns its results.
class TSLExitProcProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
