#pragma once

#include "script/text/sl_scanner.h"

namespace tav {

// A reference to a composite opened earlier in the same text: "@" and its number (counted from
// 1 in the order of the opening brackets; "@0" is the absent value), or "@" and its name.
class TSLPointerScanner final : public TSLScanner {
 public:
  bool Scan(TDecoderInterface& decoder, bool with_debug_info) override;
  TSLCharSet StartCharacters() const override;
};

}  // namespace tav
