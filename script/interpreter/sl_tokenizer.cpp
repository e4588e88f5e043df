/*
 * Turns the plain pointers to the current token and what it stands for into counted holds, dropped
 * together.
 */
#include "script/interpreter/sl_tokenizer.h"

namespace tav {

TSLObject* TSLTokenizer::GetNextToken(TSLContextImplementation&) {
  MethodNotImplemented("GetNextToken");
  return nullptr;
}

void TSLTokenizer::Pin() {
  pinned_source_ = source_token_;
  pinned_current_ = current_object_;
}

void TSLTokenizer::Unpin() {
  pinned_source_ = nullptr;
  pinned_current_ = nullptr;
}

}  // namespace tav
