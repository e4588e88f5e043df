#pragma once

#include "script/text/sl_scanner.h"

namespace tav {

// A text between single quotes: a TSLString. "@" starts an escape: "@'" a quote, "@l" LF,
// "@n" CR, "@" and two hexadecimal digits the byte of that value, "@" and any other character
// that character. Every other byte, line ends included, stands for itself.
class TSLStringScanner final : public TSLScanner {
 public:
  bool Scan(TDecoderInterface& decoder, bool with_debug_info) override;
  TSLCharSet StartCharacters() const override;
};

}  // namespace tav
