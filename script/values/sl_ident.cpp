/*
 * Encodes, copies, assigns and compares script names; a copy keeps the executable flag.
 */
#include "script/values/sl_ident.h"

#include "script/text/encoder_interface.h"

namespace tav {

void TSLIdent::Encode(TEncoderInterface& encoder) const {
  encoder.EncodeIdent(name_, IsExecutable());
}

// Through SetName, which renews the hash and forgets the look-up kept for the old name.
void TSLIdent::AssignObject(const TSLObject* source) { SetName(As<TSLIdent>(source).name_); }

TRef<TSLObject> TSLIdent::CopyObject() const { return MakeRef<TSLIdent>(name_, IsExecutable()); }

bool TSLIdent::IsEqual(const TSLObject* other) const {
  return Is<TSLIdent>(other) && static_cast<const TSLIdent*>(other)->name_ == name_;
}

}  // namespace tav
