#pragma once

#include "script/interpreter/sl_internal_procedure.h"
#include "script/interpreter/sl_polymorph_procedure.h"

namespace tav {

// The words that run blocks: conditions, loops, "exec", and the words that wait or end the
// script. Each takes its operands first, then puts a tokenizer on the execution stack.

// boolean block: runs the block when the boolean is true.
class TSLIfProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// boolean block1 block2: runs block1 when the boolean is true, else block2.
class TSLIfElseProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// value table default: table is a block of key/block pairs; runs the block of the first key
// equal to the value, else the default block. A key that is a name stands for its object.
class TSLCaseProcedure final : public TSLPolymorphProcedure {
 public:
  TSLCaseProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// block: runs it until an exit word leaves it.
class TSLLoopProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// count block: runs the block count times (the count's low 32 bits); -1 runs it until an exit
// word leaves it.
class TSLRepeatProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// initial increment limit body: an integer loop when the limit is an integer, else a real one.
class TSLForProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// collection body: runs the body for every element.
class TSLForallProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// A name: runs the word it names next; a block or a procedure: runs it.
class TSLExecProcedure final : public TSLPolymorphProcedure {
 public:
  TSLExecProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// milliseconds: the script waits that long; the script task wakes it.
class TSLWaitProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// Aborts the script task that runs the script; the script goes on until the interpreter
// returns to the task.
class TSLAbortProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// The self-test of words that run in several steps: pushes 100, 200 and 300, waiting as many
// milliseconds after each.
class TSLTestProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
