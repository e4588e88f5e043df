/*
 * Skips a run of white space without adding a value; returning true sends the decoder on to the
 * next token.
 */
#include "script/text/sl_whitespace_scanner.h"

#include "script/text/decoder_interface.h"
#include "script/text/script_chars.h"
#include "script/text/sl_lookahead_stream.h"

namespace tav {

bool TSLWhitespaceScanner::Scan(TDecoderInterface& decoder, bool) {
  TSLLookaheadStream& stream = decoder.GetStream();
  bool any = false;
  while (!stream.Eof()) {
    if (!IsScriptWhitespace(stream.ReadChar())) {
      // This character starts the next token, so it goes back.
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
