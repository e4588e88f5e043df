#include "script/sl_repeat_tokenizer.h"

#include "script/sl_block_tokenizer.h"

namespace tav {

void TSLRepeatTokenizer::SetBlock(TSLArray* block) {
  block_ = block;
  position_ = 0;
  remaining_ = 1;
}

TSLObject* TSLRepeatTokenizer::GetNextToken(TSLContextImplementation&) {
  if (remaining_ <= 0 && remaining_ != kForever) return nullptr;
  if (TSLObject* element = NextElement(*block_, position_)) return element;
  // The end of a pass: an empty block (or one of absent elements only) delivers nothing more.
  if (remaining_ != kForever && --remaining_ == 0) return nullptr;
  position_ = 0;
  return NextElement(*block_, position_);
}

}  // namespace tav
