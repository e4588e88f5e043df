/*
 * Hands out the elements of a block one by one from the tokenizer's position; without a block it
 * raises.
 */
#include "script/interpreter/sl_block_tokenizer.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

TSLObject* TSLBlockTokenizer::GetNextToken(TSLContextImplementation&) {
  if (!block_)
    throw Exception(Format("%s.GetNextToken: ProcTokenizer not initialized", ClassName()));
  return block_->NextElement(Position());
}

}  // namespace tav
