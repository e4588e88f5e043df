/*
 * Consumes a run of white space and tells whether there was any.
 */
#include "script/sl_whitespace_scanner.h"

#include "script/decoder_interface.h"
#include "script/script_chars.h"
#include "script/sl_lookahead_stream.h"

namespace tav {

bool TSLWhitespaceScanner::Scan(TDecoderInterface& decoder, bool) {
  TSLLookaheadStream& stream = decoder.GetStream();
  bool any = false;
  while (!stream.Eof()) {
    if (!IsScriptWhitespace(stream.ReadChar())) {
      // The byte that ends the run belongs to whatever is scanned next, so it goes back to the
      // stream.
      stream.UnreadChar();
      break;
    }
    any = true;
  }
  return any;
}

TSLCharSet TSLWhitespaceScanner::StartCharacters() const {
  return CharactersWhere(IsScriptWhitespace);
}

}  // namespace tav
