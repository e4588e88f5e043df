#include "script/text/sl_comment_scanner.h"

#include "script/text/decoder_interface.h"
#include "script/text/script_chars.h"
#include "script/text/sl_lookahead_stream.h"

namespace tav {

bool TSLCommentScanner::Scan(TDecoderInterface& decoder, bool) {
  TSLLookaheadStream& stream = decoder.GetStream();
  if (stream.Eof()) return false;
  if (stream.ReadChar() != '%') {
    stream.UnreadChar();
    return false;
  }
  // The CR of a CR LF ends the comment; the LF that follows is white space.
  while (!stream.Eof() && !IsLineEnd(stream.ReadChar())) {
  }
  return true;
}

TSLCharSet TSLCommentScanner::StartCharacters() const {
  return CharactersWhere([](uint8_t c) { return c == '%'; });
}

}  // namespace tav
