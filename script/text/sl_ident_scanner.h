#pragma once

#include "script/text/sl_scanner.h"

namespace tav {

// A name: a TSLIdent, executable as written, literal after "/". A name starts with a name start
// and goes on with name characters; a separator ("." or ":") must be followed by a name start,
// except that an executable name may end with it ("a." is the name a.).
class TSLIdentScanner final : public TSLScanner {
 public:
  bool Scan(TDecoderInterface& decoder, bool with_debug_info) override;
  TSLCharSet StartCharacters() const override;
};

}  // namespace tav
