/*
 * Gives a string value its copying, encoding, assignment and comparison, all worked on the one
 * std::string it holds.
 */
#include "script/values/sl_string.h"

#include "script/text/encoder_interface.h"

namespace tav {

TRef<TSLString> TSLString::Copy() const { return MakeRef<TSLString>(value_); }

void TSLString::Encode(TEncoderInterface& encoder) const { encoder.EncodeString(value_); }

void TSLString::AssignObject(const TSLObject* source) { value_ = As<TSLString>(source).value_; }

TRef<TSLObject> TSLString::CopyObject() const { return Copy(); }

bool TSLString::IsEqual(const TSLObject* other) const {
  // The class is tested first, so the static cast is reached only for a string.
  return Is<TSLString>(other) && static_cast<const TSLString*>(other)->value_ == value_;
}

}  // namespace tav
