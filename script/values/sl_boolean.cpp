/*
 * Copies, assigns, encodes and compares script booleans; the object-level copy goes through the
 * typed one, and assigning from any other class raises an error instead of converting.
 */
#include "script/values/sl_boolean.h"

#include "script/text/encoder_interface.h"

namespace tav {

TRef<TSLBoolean> TSLBoolean::Copy() const { return MakeRef<TSLBoolean>(value_); }

void TSLBoolean::Encode(TEncoderInterface& encoder) const { encoder.EncodeBoolean(value_); }

void TSLBoolean::AssignObject(const TSLObject* source) { value_ = As<TSLBoolean>(source).value_; }

TRef<TSLObject> TSLBoolean::CopyObject() const { return Copy(); }

bool TSLBoolean::IsEqual(const TSLObject* other) const {
  return Is<TSLBoolean>(other) && static_cast<const TSLBoolean*>(other)->value_ == value_;
}

}  // namespace tav
