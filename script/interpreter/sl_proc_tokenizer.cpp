/*
 * Runs a procedure stored as an array: parameter names first, result names last, the body between.
 * The first token asked for binds the arguments in a new dictionary, the following calls deliver
 * the body, and its end pushes the results and restores the dictionary stack. SetProcedure must
 * come before the first GetNextToken.
 */
#include "script/interpreter/sl_proc_tokenizer.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_ident.h"

namespace tav {

// Only the two ends are checked here; the names inside them are checked when they are bound or
// returned.
void TSLProcTokenizer::SetProcedure(TSLArray* procedure) {
  const int32_t count = procedure->GetCount();
  if (count == 0 || !Is<TSLArray>(procedure->GetObjAtIndex(0))) {
    throw Exception(
        Format("%s.Init: Invalid Procedure(first object is not of type TSLArray)", ClassName()));
  }
  if (!Is<TSLArray>(procedure->GetObjAtIndex(count - 1))) {
    throw Exception(
        Format("%s.Init: Invalid Procedure(last object is not of type TSLArray)", ClassName()));
  }
  procedure_ = procedure;
  position_ = 0;
}

void TSLProcTokenizer::ExitProc() {
  // Moves to the result array, so the next GetNextToken returns the results; at 0 the parameters
  // are not bound yet, and the position must stay for that to happen.
  if (position_ > 0) position_ = LastIndex();
}

TSLObject* TSLProcTokenizer::GetNextToken(TSLContextImplementation& context) {
  if (position_ < 0)
    throw Exception(Format("%s.GetNextToken: ProcTokenizer not initialized", ClassName()));
  if (position_ == 0) BindParameters(context);
  while (position_ < LastIndex()) {
    // Empty elements are skipped, since a nullptr would be taken for the end of the procedure.
    if (TSLObject* element = procedure_->GetObjAtIndex(position_++)) return element;
  }
  if (!returned_) {
    // Results that cannot be returned fail at the call, as parameters that cannot be bound do,
    // not at whichever token of the body was taken last.
    ClearToken();
    ReturnResults(context);
  }
  return nullptr;
}

void TSLProcTokenizer::BindParameters(TSLContextImplementation& context) {
  TContextStackInterface& operands = context.OperandStack();
  TContextStackInterface& dictionaries = context.DictionaryStack();
  // Counted before the locals are pushed, so that returning removes them too.
  dictionary_depth_ = dictionaries.GetCount();
  const auto locals = MakeRef<TSLDictionary>();
  dictionaries.Push(locals.Get());
  const auto& parameters = As<TSLArray>(procedure_->GetObjAtIndex(0));
  locals->SetCapacity(parameters.GetCount());
  // Last parameter first, as its argument is on top: for parameters a b and operands 1 2, b takes
  // 2, then a takes 1.
  for (int32_t i = parameters.GetCount() - 1; i >= 0; --i) {
    const std::string& name = As<TSLIdent>(parameters.GetObjAtIndex(i)).Name();
    const TRef<TSLObject> argument = operands.Pop(true);
    locals->AddObject(name, argument.Get());
  }
  // Counted after the arguments are gone: whatever lies above this at the end was left by the
  // body.
  operand_depth_ = operands.GetCount();
  position_ = 1;
}

void TSLProcTokenizer::ReturnResults(TSLContextImplementation& context) {
  // Set first, so that a failure below is not followed by a second attempt to return.
  returned_ = true;
  TContextStackInterface& operands = context.OperandStack();
  TContextStackInterface& dictionaries = context.DictionaryStack();
  while (operands.GetCount() > operand_depth_) operands.Pop(false);
  const auto& results = As<TSLArray>(procedure_->GetObjAtIndex(LastIndex()));
  const auto& top = As<TSLDictionary>(dictionaries.Peek(0));
  for (int32_t i = 0; i < results.GetCount(); ++i) {
    // Pushed in listed order, so the last name ends on top; the dictionaries are dropped only
    // afterwards, as the values are looked up there.
    operands.Push(top.GetObjWithName(As<TSLIdent>(results.GetObjAtIndex(i)).Name()));
  }
  while (dictionaries.GetCount() > dictionary_depth_) dictionaries.Pop(false);
}

}  // namespace tav
