/*
 * Converts a script real to and from its other forms, and encodes, copies and compares it.
 */
#include "script/values/sl_double.h"

#include "runtime/text/number_text.h"
#include "runtime/text/real_to_int.h"
#include "script/text/encoder_interface.h"

namespace tav {

int64_t TSLDouble::GetAsInteger() const { return TruncToInt64(value_); }

std::string TSLDouble::GetAsString() const { return FloatToStr(value_); }

void TSLDouble::SetAsString(const std::string& text) { value_ = StrToFloat(text); }

void TSLDouble::Encode(TEncoderInterface& encoder) const { encoder.EncodeReal(value_); }

void TSLDouble::AssignObject(const TSLObject* source) { value_ = As<TSLDouble>(source).value_; }

TRef<TSLObject> TSLDouble::CopyObject() const { return MakeRef<TSLDouble>(value_); }

bool TSLDouble::IsEqual(const TSLObject* other) const {
  // The other number is compared as a real, so 9007199254740993 equals 9007199254740992.0, to
  // which it rounds. NaN equals nothing, itself included.
  return Is<TSLNumber>(other) && static_cast<const TSLNumber*>(other)->GetAsReal() == value_;
}

}  // namespace tav
