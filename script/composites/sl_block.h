#pragma once

#include "script/composites/sl_array.h"

namespace tav {

// Code: an array that the interpreter runs when it is executable. Type letter B. A copy is a
// plain array that is not executable.
class TSLBlock : public TSLArray {
 public:
  TSLBlock() : TSLBlock(skBlock) {}

  void SetExecutable(bool executable) override { MarkExecutable(executable); }
  TRef<TSLComposite> CreateInstance() const override;
  char GetCompositeType() const override { return 'B'; }
  // Runs the block: a block tokenizer on it goes on the execution stack. The interpreter does
  // the same itself for a block of kind skBlock; a class that runs otherwise takes a kind of its
  // own, as a procedure does.
  void Execute(TSLContext& context) override;

 protected:
  explicit TSLBlock(TSLKind kind) : TSLArray(kind) {}
};

}  // namespace tav
