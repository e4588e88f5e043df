#pragma once

#include "script/text/sl_scanner.h"

namespace tav {

// A decimal integer (optionally signed), a real with "." or an exponent, or "$" and hexadecimal
// digits: a TSLLongint or a TSLDouble. The characters of an incomplete number ("-", "$", "1e+")
// are dropped without a value: then the scanner does not accept although it consumed them, and
// the character that ended them is the next to read.
class TSLNumberScanner final : public TSLScanner {
 public:
  bool Scan(TDecoderInterface& decoder, bool with_debug_info) override;
  TSLCharSet StartCharacters() const override;
};

}  // namespace tav
