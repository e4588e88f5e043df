#pragma once

#include "script/text/sl_scanner.h"

namespace tav {

// "%" up to and including the end of its line, or to the end of the text; gives no value.
class TSLCommentScanner final : public TSLScanner {
 public:
  bool Scan(TDecoderInterface& decoder, bool with_debug_info) override;
  TSLCharSet StartCharacters() const override;
};

}  // namespace tav
