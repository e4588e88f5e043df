/*
 * Passes the composite to the encoder's general entry for objects.
 */
#include "script/sl_composite.h"

#include "script/encoder_interface.h"

namespace tav {

void TSLComposite::Encode(TEncoderInterface& encoder) const { encoder.EncodeObject(this); }

}  // namespace tav
