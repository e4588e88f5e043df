/*
 * Reads a quoted string into one value for the decoder. Plain stretches are copied in bulk up to
 * the next quote or "@", then that one character decides between the end and an escape. Text that
 * ends before the closing quote raises, with the start of what was read in the message.
 */
#include "script/text/sl_string_scanner.h"

#include <string>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/text/decoder_interface.h"
#include "script/text/script_chars.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
constexpr size_t kShownLength = 10;

// The text read so far as error messages show it.
std::string Shown(const std::string& text) {
  return text.size() > kShownLength ? text.substr(0, kShownLength) + "..." : text;
}

[[noreturn]] void RaiseUnterminated(const std::string& text) {
  throw Exception(Format("missing string termination in string '%s'", Shown(text)));
}

uint8_t HexValue(uint8_t c) {
  if (IsDecimalDigit(c)) return static_cast<uint8_t>(c - '0');
  // Setting bit 0x20 turns upper case into lower: 'B' (0x42) becomes 'b' (0x62), giving 1 + 10 =
  // 11. Only valid for hexadecimal digits, which the caller checks first.
  return static_cast<uint8_t>((c | 0x20) - 'a' + 10);
}

// The next byte of the string; its end raises.
uint8_t NextChar(TSLLookaheadStream& stream, const std::string& text) {
  if (stream.Eof()) RaiseUnterminated(text);
  return stream.ReadChar();
}
}  // namespace

bool TSLStringScanner::Scan(TDecoderInterface& decoder, bool with_debug_info) {
  TSLLookaheadStream& stream = decoder.GetStream();
  if (stream.Eof()) return false;
  const int64_t start = with_debug_info ? stream.GetPosition() : 0;
  if (stream.ReadChar() != '\'') {
    stream.UnreadChar();
    return false;
  }
  std::string text;
  for (;;) {
    stream.AppendWhile(text, [](uint8_t c) { return c != '\'' && c != '@'; });
    uint8_t c = NextChar(stream, text);
    if (c == '\'') break;
    c = NextChar(stream, text);  // escaped by the "@"
    // Hexadecimal digits go first; 'l' and 'n' are not among them, so the cases cannot clash.
    // "@4a" gives 4 << 4 | 10 = 74, the letter 'J'.
    if (IsHexDigit(c)) {
      const uint8_t low = NextChar(stream, text);
      if (!IsHexDigit(low)) {
        throw Exception(Format("illegal escape sequence in string '%s'", Shown(text) + "@..."));
      }
      c = static_cast<uint8_t>(HexValue(c) << 4 | HexValue(low));
    } else if (c == 'l') {
      c = '\n';
    } else if (c == 'n') {
      c = '\r';
    }
    // Appended without another look, so an escaped quote or "@" neither ends the string nor starts
    // an escape.
    text += static_cast<char>(c);
  }
  const TRef<TSLString> value = MakeRef<TSLString>(std::move(text));
  if (with_debug_info) value->SetDebugInfo(TokenInfo(stream, start));
  decoder.AddObject(value.Get());
  return true;
}

TSLCharSet TSLStringScanner::StartCharacters() const {
  return CharactersWhere([](uint8_t c) { return c == '\''; });
}

}  // namespace tav
