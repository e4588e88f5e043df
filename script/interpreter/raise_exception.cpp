/*
 * Carries a script exception to its handler by popping the execution stack until a try tokenizer
 * comes up. Handle then restores the stack depths saved there and passes the exception to the
 * partner tokenizer beneath. With no try tokenizer left, the exception leaves as a C++ one, and
 * the context's error flag is set on the way out.
 */
#include "script/interpreter/raise_exception.h"

#include "runtime/exception.h"
#include "script/composites/sl_dictionary.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/interpreter/sl_try_tokenizer.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
std::string UnhandledMessage(const TSLObject* exception) {
  if (Is<TSLDictionary>(exception)) {
    const auto* dictionary = static_cast<const TSLDictionary*>(exception);
    // GetString raises if "Msg" is not a string, and that error then leaves RaiseException
    // instead.
    if (dictionary->Exists("Msg")) return dictionary->GetString("Msg");
  } else if (Is<TSLString>(exception)) {
    return static_cast<const TSLString*>(exception)->Value();
  }
  return "exception object is not a dictionary";
}

// Hands the exception to the innermost handler: the stacks are cut back to where its
// protected block began, and the exception is no longer in progress.
void Handle(TSLContextImplementation& context, TSLTryTokenizer& try_tokenizer,
            TSLObject* exception) {
  // This may drop a reference to the exception, so the caller of RaiseException must hold one of
  // its own.
  context.OperandStack().CutBack(try_tokenizer.OperandDepth());
  context.DictionaryStack().CutBack(try_tokenizer.DictionaryDepth());
  TContextStackInterface& tokenizers = context.ExecutionStack();
  tokenizers.Pop(false);
  TSLObject* partner = tokenizers.GetCount() > 0 ? tokenizers.Peek(0) : nullptr;
  if (auto* except = dynamic_cast<TSLExceptTokenizer*>(partner)) {
    except->Trigger();
    context.OperandStack().Push(exception);
  } else if (auto* final_block = dynamic_cast<TSLFinallyTokenizer*>(partner)) {
    // The error token has to be read before ClearError below.
    final_block->SetPendingException(exception, context.ErrorToken());
  }
  context.ClearError();
}
}  // namespace

void RaiseException(TSLContextImplementation& context, TSLObject* exception) {
  try {
    // With the flag already set, the token recorded for the earlier failure is kept.
    if (!context.ErrorFlag()) context.SetErrorToken(context.CurrentSourceToken());
    TContextStackInterface& tokenizers = context.ExecutionStack();
    while (tokenizers.GetCount() > 0) {
      // Held by reference, as Handle pops this tokenizer while still inside its call.
      const TRef<TSLObject> top = tokenizers.Peek(0);
      if (auto* try_tokenizer = dynamic_cast<TSLTryTokenizer*>(top.Get())) {
        Handle(context, *try_tokenizer, exception);
        return;
      }
      tokenizers.Pop(false);
    }
    // A type of its own, so that CurrentFailure can report a text the script raised as a refusal.
    if (Is<TSLString>(exception)) throw EScriptRefusal(UnhandledMessage(exception));
    throw Exception(UnhandledMessage(exception));
  } catch (...) {
    context.SetErrorFlag();
    throw;
  }
}

void RaiseMessageNow(TSLContextImplementation& context, const std::string& message) {
  const auto exception = MakeRef<TSLDictionary>();
  exception->AddObject("Msg", MakeRef<TSLString>(message).Get());
  RaiseException(context, exception.Get());
}

}  // namespace tav
