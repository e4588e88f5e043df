#include "script/sl_tokenizer.h"

#include "script/sl_block.h"
#include "script/sl_context_implementation.h"
#include "script/sl_ident.h"
#include "script/sl_internal_procedure.h"

namespace tav {

TSLObject* TSLTokenizer::GetNextToken(TSLContextImplementation&) {
  MethodNotImplemented("GetNextToken");
  return nullptr;
}

TSLObject* TSLTokenizer::NextToken(TSLContextImplementation& context) {
  if (call_state_ != 0) return current_object_;
  TSLObject* token = GetNextToken(context);
  if (!token) {
    ClearToken();
    return nullptr;
  }
  source_token_ = token;
  current_object_ = token;
  execute_current_ = token->IsExecutable();
  if (execute_current_ && Is<TSLIdent>(token)) {
    // A name bound to a value pushes the value; one bound to code runs it, whatever the
    // executable flag of a block.
    TSLObject* found = context.LookupName(*static_cast<TSLIdent*>(token));
    execute_current_ = Is<TSLBlock>(found) || Is<TSLInternalProcedure>(found);
    found_object_ = found;
    current_object_ = found;
  } else {
    found_object_ = nullptr;
  }
  return current_object_;
}

void TSLTokenizer::ClearToken() {
  current_object_ = nullptr;
  execute_current_ = false;
  source_token_ = nullptr;
  found_object_ = nullptr;
}

}  // namespace tav
