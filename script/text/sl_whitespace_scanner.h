#pragma once

#include "script/text/sl_scanner.h"

namespace tav {

// One or more white-space characters; they give no value.
class TSLWhitespaceScanner final : public TSLScanner {
 public:
  bool Scan(TDecoderInterface& decoder, bool with_debug_info) override;
  TSLCharSet StartCharacters() const override;
};

}  // namespace tav
