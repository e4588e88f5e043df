#pragma once

#include "script/text/sl_scanner.h"

namespace tav {

// "[" directly followed by a type letter "A" to "Z" and optionally ":" and a composite name
// (a name start, then name characters) opens a composite; "]" closes the innermost one.
class TSLCompositeScanner final : public TSLScanner {
 public:
  bool Scan(TDecoderInterface& decoder, bool with_debug_info) override;
  TSLCharSet StartCharacters() const override;
};

}  // namespace tav
