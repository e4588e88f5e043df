/*
 * Converts a script integer to and from its other forms, and encodes, copies and compares it.
 */
#include "script/values/sl_longint.h"

#include "runtime/text/number_text.h"
#include "runtime/text/real_to_int.h"
#include "script/text/encoder_interface.h"
#include "script/values/sl_double.h"

namespace tav {

TRef<TSLLongint> TSLLongint::Copy() const { return MakeRef<TSLLongint>(value_); }

// Rounds where IsEqual truncates: 3.7 is stored as 4, and 2.5 as 2.
void TSLLongint::SetAsReal(double value) { value_ = RoundToInt64(value); }

std::string TSLLongint::GetAsString() const { return std::to_string(value_); }

void TSLLongint::SetAsString(const std::string& text) { value_ = StrToInt64(text); }

void TSLLongint::Encode(TEncoderInterface& encoder) const { encoder.EncodeInteger(value_); }

void TSLLongint::AssignObject(const TSLObject* source) { value_ = As<TSLLongint>(source).value_; }

TRef<TSLObject> TSLLongint::CopyObject() const { return Copy(); }

bool TSLLongint::IsEqual(const TSLObject* other) const {
  if (Is<TSLLongint>(other)) return static_cast<const TSLLongint*>(other)->value_ == value_;
  if (!Is<TSLDouble>(other)) return false;
  // A real beyond the integer range (or NaN) equals no integer.
  const double real = static_cast<const TSLDouble*>(other)->Value();
  // The range is tested first, so only a real that fits is truncated. The object asked decides: 3
  // equals 3.7, but 3.7 asked about 3 says no.
  return TruncFitsInt64(real) && TruncToInt64(real) == value_;
}

}  // namespace tav
