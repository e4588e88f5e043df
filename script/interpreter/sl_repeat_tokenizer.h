#pragma once

#include <cstdint>

#include "script/composites/sl_array.h"
#include "script/interpreter/sl_tokenizer.h"

namespace tav {

// Runs a block a number of times; -1 runs it until an exit word leaves it.
class TSLRepeatTokenizer final : public TSLLoopTokenizer {
 public:
  static constexpr int32_t kForever = -1;

  // The block, to run once unless SetRemaining says otherwise.
  void SetBlock(TSLArray* block);
  void SetRemaining(int32_t remaining) { remaining_ = remaining; }
  TSLObject* GetNextToken(TSLContextImplementation& context) override;

 private:
  TRef<TSLArray> block_;
  int32_t position_ = 0;
  int32_t remaining_ = 0;
};

}  // namespace tav
