#pragma once

#include <cstdint>

#include "script/sl_array.h"
#include "script/sl_tokenizer.h"

namespace tav {

// Delivers the elements of a block in order.
class TSLBlockTokenizer : public TSLTokenizer {
 public:
  TSLBlockTokenizer() = default;
  explicit TSLBlockTokenizer(TSLArray* block) { SetBlock(block); }

  void SetBlock(TSLArray* block) {
    block_ = block;
    position_ = 0;
  }
  TSLObject* GetNextToken(TSLContextImplementation& context) override;

 private:
  TRef<TSLArray> block_;
  int32_t position_ = -1;  // -1 until the tokenizer has its block
};

}  // namespace tav
