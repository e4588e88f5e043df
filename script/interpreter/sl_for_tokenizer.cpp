#include "script/interpreter/sl_for_tokenizer.h"

#include "script/values/sl_double.h"
#include "script/values/sl_longint.h"

namespace tav {

void TSLForTokenizer::SetIntegerRange(TSLArray* body, int64_t initial, int64_t increment,
                                      int64_t limit) {
  body_ = body;
  is_real_ = false;
  int_current_ = initial;
  int_increment_ = increment;
  int_limit_ = limit;
}

void TSLForTokenizer::SetRealRange(TSLArray* body, double initial, double increment, double limit) {
  body_ = body;
  is_real_ = true;
  real_current_ = initial;
  real_increment_ = increment;
  real_limit_ = limit;
}

bool TSLForTokenizer::Finished() const {
  if (is_real_) {
    return (real_increment_ > 0 && real_current_ > real_limit_) ||
           (real_increment_ < 0 && real_current_ < real_limit_);
  }
  return (int_increment_ > 0 && int_current_ > int_limit_) ||
         (int_increment_ < 0 && int_current_ < int_limit_);
}

void TSLForTokenizer::Advance() {
  if (is_real_) {
    real_current_ += real_increment_;
  } else {  // wraps around, as all integer arithmetic of the script does
    int_current_ = static_cast<int64_t>(static_cast<uint64_t>(int_current_) +
                                        static_cast<uint64_t>(int_increment_));
  }
}

TSLObject* TSLForTokenizer::DeliverValue() {
  value_delivered_ = true;
  // A value that only this tokenizer still holds cannot be seen by anyone: it is reused.
  if (!value_ || value_->RefCount() != 1) {
    if (is_real_) {
      value_ = MakeRef<TSLDouble>();
    } else {
      value_ = MakeRef<TSLLongint>();
    }
  }
  if (is_real_) {
    static_cast<TSLDouble*>(value_.Get())->SetValue(real_current_);
  } else {
    static_cast<TSLLongint*>(value_.Get())->SetValue(int_current_);
  }
  return value_.Get();
}

TSLObject* TSLForTokenizer::GetNextToken(TSLContextImplementation&) {
  // At the start, and whenever the body of a pass has been walked.
  if (value_delivered_) Advance();
  if (Finished()) return nullptr;
  Walk(body_.Get());
  return DeliverValue();
}

}  // namespace tav
