#pragma once

#include <cstdint>

#include "script/composites/sl_array.h"
#include "script/interpreter/sl_tokenizer.h"

namespace tav {

// Delivers the elements of a block in order; a plain one lets the interpreter walk the block.
class TSLBlockTokenizer : public TSLTokenizer {
 public:
  TSLBlockTokenizer() = default;
  explicit TSLBlockTokenizer(TSLArray* block) { SetBlock(block); }

  void SetBlock(TSLArray* block) {
    block_ = block;
    if (walks_block_) {
      Walk(block, block != nullptr);  // one without a block raises when asked for a token
    } else {
      Position() = 0;
    }
  }
  TSLObject* GetNextToken(TSLContextImplementation& context) override;

 protected:
  // For derived classes that decide when the elements come.
  struct TDeliversOwnTokens {};
  TSLBlockTokenizer(TSLArray* block, TDeliversOwnTokens) : walks_block_(false) { SetBlock(block); }

 private:
  TRef<TSLArray> block_;  // none until the tokenizer has its block
  bool walks_block_ = true;
};

}  // namespace tav
