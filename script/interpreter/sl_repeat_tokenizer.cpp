#include "script/interpreter/sl_repeat_tokenizer.h"

namespace tav {

void TSLRepeatTokenizer::SetBlock(TSLArray* block) {
  block_ = block;
  position_ = 0;
  remaining_ = 1;
}

TSLObject* TSLRepeatTokenizer::GetNextToken(TSLContextImplementation&) {
  if (remaining_ <= 0 && remaining_ != kForever) return nullptr;
  if (TSLObject* element = block_->NextElement(position_)) return element;
  // The end of a pass: an empty block (or one of absent elements only) delivers nothing more.
  if (remaining_ != kForever && --remaining_ == 0) return nullptr;
  position_ = 0;
  return block_->NextElement(position_);
}

}  // namespace tav
