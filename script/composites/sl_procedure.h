#pragma once

#include "script/composites/sl_block.h"

namespace tav {

// A block with parameters: its first element is an array of parameter names, its last an
// array of result names, the body lies between them. Type letter P.
class TSLProcedure : public TSLBlock {
 public:
  TSLProcedure() : TSLBlock(skProcedure) {}

  TRef<TSLComposite> CreateInstance() const override;
  char GetCompositeType() const override { return 'P'; }
  // Calls the procedure: a procedure tokenizer on it goes on the execution stack.
  void Execute(TSLContext& context) override;
};

}  // namespace tav
