/*
 * Leaves the writing of a composite to the encoder it is given.
 */
#include "script/composites/sl_composite.h"

#include "script/text/encoder_interface.h"

namespace tav {

void TSLComposite::Encode(TEncoderInterface& encoder) const { encoder.EncodeObject(this); }

}  // namespace tav
