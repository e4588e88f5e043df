#pragma once

#include "script/text/sl_scanner.h"

namespace tav {

// "#0" or "#1": a boolean false or true.
class TSLBooleanScanner final : public TSLScanner {
 public:
  bool Scan(TDecoderInterface& decoder, bool with_debug_info) override;
  TSLCharSet StartCharacters() const override;
};

}  // namespace tav
