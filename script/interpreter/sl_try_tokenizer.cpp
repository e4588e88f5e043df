/*
 * Decides when handler and final blocks run: a handler block delivers nothing until triggered,
 * while a final block delivers its own tokens first and then, if an exception is pending,
 * schedules raising it again.
 */
#include "script/interpreter/sl_try_tokenizer.h"

#include "script/interpreter/sl_context_implementation.h"
#include "script/values/sl_ident.h"
#include "script/interpreter/sl_object_tokenizer.h"

namespace tav {

TSLObject* TSLExceptTokenizer::GetNextToken(TSLContextImplementation& context) {
  return triggered_ ? TSLBlockTokenizer::GetNextToken(context) : nullptr;
}

void TSLFinallyTokenizer::SetPendingException(TSLObject* exception, TSLObject* error_token) {
  finally_state_ = fsExceptionPending;
  pending_exception_ = exception;
  error_token_ = error_token;
}

TSLObject* TSLFinallyTokenizer::GetNextToken(TSLContextImplementation& context) {
  if (finally_state_ == fsReraised) return nullptr;
  TSLObject* token = TSLBlockTokenizer::GetNextToken(context);
  if (token || finally_state_ == fsNormal) return token;
  // The final block is done: "raise" runs next with the same exception, which travels on from
  // where it arose.
  finally_state_ = fsReraised;
  context.OperandStack().Push(pending_exception_.Get());
  // Depth 0 is the top, above this tokenizer, so "raise" runs with the exception just pushed as
  // its operand before this tokenizer is asked again.
  context.ExecutionStack().Insert(
      0, MakeRef<TSLObjectTokenizer>(MakeRef<TSLIdent>("raise", true).Get()).Get());
  context.SetErrorFlag();
  context.SetErrorToken(error_token_.Get());
  pending_exception_ = nullptr;
  error_token_ = nullptr;
  return nullptr;
}

}  // namespace tav
