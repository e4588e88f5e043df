#pragma once

#include <cstdint>

#include "script/composites/sl_array.h"
#include "script/values/sl_number.h"
#include "script/interpreter/sl_tokenizer.h"

namespace tav {

// A counted loop: each pass delivers the control value, a new number, then lets the interpreter
// walk the body. It ends when the value passes the limit in the direction of the increment; an
// increment of 0 never ends.
class TSLForTokenizer final : public TSLLoopTokenizer {
 public:
  void SetIntegerRange(TSLArray* body, int64_t initial, int64_t increment, int64_t limit);
  void SetRealRange(TSLArray* body, double initial, double increment, double limit);
  TSLObject* GetNextToken(TSLContextImplementation& context) override;

 private:
  bool Finished() const;
  void Advance();
  TSLObject* DeliverValue();

  TRef<TSLArray> body_;
  bool is_real_ = false;
  bool value_delivered_ = false;
  int64_t int_current_ = 0;
  int64_t int_increment_ = 0;
  int64_t int_limit_ = 0;
  double real_current_ = 0;
  double real_increment_ = 0;
  double real_limit_ = 0;
  // The control value delivered last; taken again for the next pass when nobody else holds it.
  TRef<TSLNumber> value_;
};

}  // namespace tav
