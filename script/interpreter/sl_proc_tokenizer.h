#pragma once

#include <cstdint>

#include "script/composites/sl_array.h"
#include "script/interpreter/sl_tokenizer.h"

namespace tav {

// Calls a procedure: an array whose first element is an array of parameter names and whose
// last element is an array of result names, with the body between them. The parameters become
// the locals, a dictionary of their own on the dictionary stack; at the end of the body the
// operand stack is cut back to where the body began, the results are pushed from the top
// dictionary by name and the locals are dropped.
class TSLProcTokenizer final : public TSLTokenizer {
 public:
  // Raises when the first or the last element is not an array.
  void SetProcedure(TSLArray* procedure);
  // The results are returned at the next step.
  void ExitProc();
  // Once the parameters are bound: the dictionary-stack depth below the locals.
  bool Started() const { return position_ > 0; }
  int32_t DictionaryDepth() const { return dictionary_depth_; }

  TSLObject* GetNextToken(TSLContextImplementation& context) override;

 private:
  void BindParameters(TSLContextImplementation& context);
  void ReturnResults(TSLContextImplementation& context);
  int32_t LastIndex() const { return procedure_->GetCount() - 1; }

  TRef<TSLArray> procedure_;
  int32_t position_ = -1;  // -1 until the tokenizer has its procedure; 0 before the call
  bool returned_ = false;
  int32_t operand_depth_ = 0;
  int32_t dictionary_depth_ = 0;
};

}  // namespace tav
