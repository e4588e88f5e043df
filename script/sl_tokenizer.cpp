/*
 * The base delivers no tokens: its GetNextToken reports the method as not implemented, and derived
 * tokenizers override it.
 */
#include "script/sl_tokenizer.h"

namespace tav {

TSLObject* TSLTokenizer::GetNextToken(TSLContextImplementation&) {
  MethodNotImplemented("GetNextToken");
  return nullptr;
}

void TSLTokenizer::Pin() {
  pinned_source_ = source_token_;
  pinned_current_ = current_object_;
  pinned_ = true;
}

void TSLTokenizer::Unpin() {
  pinned_source_ = nullptr;
  pinned_current_ = nullptr;
  pinned_ = false;
}

}  // namespace tav
