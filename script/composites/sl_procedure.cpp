/*
 * Makes empty procedures, and starts a call by pushing a new tokenizer for the procedure, without
 * running the body in Execute itself.
 */
#include "script/composites/sl_procedure.h"

#include "script/interpreter/sl_context.h"
#include "script/interpreter/sl_proc_tokenizer.h"

namespace tav {

TRef<TSLComposite> TSLProcedure::CreateInstance() const { return MakeRef<TSLProcedure>(); }

void TSLProcedure::Execute(TSLContext& context) {
  const auto tokenizer = MakeRef<TSLProcTokenizer>();
  tokenizer->SetProcedure(this);
  context.ExecutionStack().Push(tokenizer.Get());
}

}  // namespace tav
