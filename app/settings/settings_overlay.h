#pragma once

#include "script/composites/sl_dictionary.h"

namespace tav {

// Lays the entries of over onto base: where both hold a dictionary under one name, its entries go
// in by the same rule; any other value of over replaces base's, as a copy of its own, so that a
// later change of base leaves over as it was.
void OverlaySettings(TSLDictionary& base, const TSLDictionary& over);

}  // namespace tav
