/*
 * Hands out the held object once, then nullptr at each later call.
 */
#include "script/interpreter/sl_object_tokenizer.h"

namespace tav {

TSLObject* TSLObjectTokenizer::GetNextToken(TSLContextImplementation&) {
  if (!pending_) return nullptr;
  pending_ = false;
  return held_object_.Get();
}

}  // namespace tav
