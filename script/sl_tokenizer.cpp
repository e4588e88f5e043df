#include "script/sl_tokenizer.h"

namespace tav {

TSLObject* TSLTokenizer::GetNextToken(TSLContextImplementation&) {
  MethodNotImplemented("GetNextToken");
  return nullptr;
}

}  // namespace tav
