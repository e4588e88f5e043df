/*
 * Walks an array by index, one element per call, with the position kept between calls by the
 * tokenizer.
 */
#include "script/sl_block_tokenizer.h"

#include "runtime/exception.h"
#include "runtime/format.h"

namespace tav {

TSLObject* NextElement(const TSLArray& body, int32_t& position) {
  while (position < body.GetCount()) {
    // The position moves on even past an absent entry: with [null, A] and position 0, A is
    // returned and position becomes 2.
    if (TSLObject* element = body.GetObjAtIndex(position++)) return element;
  }
  return nullptr;
}

void TSLBlockTokenizer::SetBlock(TSLArray* block) {
  block_ = block;
  position_ = 0;
}

TSLObject* TSLBlockTokenizer::GetNextToken(TSLContextImplementation&) {
  if (position_ < 0)
    throw Exception(Format("%s.GetNextToken: ProcTokenizer not initialized", ClassName()));
  return NextElement(*block_, position_);
}

}  // namespace tav
