/*
 * Turns brackets into calls that open and close composites on the decoder. It keeps no nesting of
 * its own, so whether a "]" has a partner is for CloseComposite to judge. After "[" the scanner no
 * longer returns false: a bad letter or name raises.
 */
#include "script/text/sl_composite_scanner.h"

#include <string>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/text/decoder_interface.h"
#include "script/text/script_chars.h"
#include "script/text/sl_lookahead_stream.h"

namespace tav {

bool TSLCompositeScanner::Scan(TDecoderInterface& decoder, bool with_debug_info) {
  TSLLookaheadStream& stream = decoder.GetStream();
  if (stream.Eof()) return false;
  const int64_t start = with_debug_info ? stream.GetPosition() : 0;
  const uint8_t bracket = stream.ReadChar();
  if (bracket == ']') {
    decoder.CloseComposite();
    return true;
  }
  if (bracket != '[') {
    stream.UnreadChar();
    return false;
  }
  const uint8_t letter = ReadAfter(stream, "[");
  if (!IsCompositeLetter(letter)) throw Exception(Format("invalid composite type '%c'", letter));
  // The debugger marks the bracket and the letter.
  std::unique_ptr<TDbgInfo> debug_info = with_debug_info ? TokenInfo(stream, start) : nullptr;
  std::string name;
  // A text may end right after the letter; reading on without this test would raise.
  if (!stream.Eof()) {
    if (stream.ReadChar() == ':') {
      const uint8_t c = ReadAfter(stream, Format("[%c:", letter));
      if (!IsNameStart(c)) throw Exception(Format("invalid composite ident '%c'", c));
      // Separators are not name characters, so "[A:x.y" opens a composite named x and leaves ".y"
      // to be read.
      name = ReadWhile(stream, c, IsNameChar);
    } else {
      stream.UnreadChar();
    }
  }
  decoder.OpenComposite(static_cast<char>(letter), name, std::move(debug_info));
  return true;
}

TSLCharSet TSLCompositeScanner::StartCharacters() const {
  return CharactersWhere([](uint8_t c) { return c == '[' || c == ']'; });
}

}  // namespace tav
