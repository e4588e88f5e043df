/*
 * Reads references to composites, by number or by name as the character behind "@" decides. It
 * makes no value itself but hands the index or name to the decoder, and so has no use for the
 * debug flag.
 */
#include "script/text/sl_pointer_scanner.h"

#include <limits>
#include <string>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/text/decoder_interface.h"
#include "script/text/script_chars.h"
#include "script/text/sl_lookahead_stream.h"

namespace tav {

namespace {
// An index too large for 64 bits is out of bounds all the same.
int64_t IndexOf(const std::string& digits) {
  int64_t index = 0;
  for (const char digit : digits) {
    // Tested before multiplying, because signed overflow is undefined. An index up to
    // 922337203685477579 still has room for ten times itself plus 9; above that the result is the
    // largest value.
    if (index > (std::numeric_limits<int64_t>::max() - 9) / 10)
      return std::numeric_limits<int64_t>::max();
    index = index * 10 + (digit - '0');
  }
  return index;
}
}  // namespace

bool TSLPointerScanner::Scan(TDecoderInterface& decoder, bool) {
  TSLLookaheadStream& stream = decoder.GetStream();
  if (stream.Eof()) return false;
  if (stream.ReadChar() != '@') {
    stream.UnreadChar();
    return false;
  }
  const uint8_t c = ReadAfter(stream, "@");
  if (IsDecimalDigit(c)) {
    // The number ends at the first other character: "@12a" refers to 12 and leaves "a" to be read.
    decoder.AddReference(IndexOf(ReadWhile(stream, c, IsDecimalDigit)));
  } else if (IsNameStart(c)) {
    decoder.AddNamedReference(ReadWhile(stream, c, IsNameChar));
  } else {
    throw Exception(Format("invalid pointer '@%c'", c));
  }
  return true;
}

TSLCharSet TSLPointerScanner::StartCharacters() const {
  return CharactersWhere([](uint8_t c) { return c == '@'; });
}

}  // namespace tav
