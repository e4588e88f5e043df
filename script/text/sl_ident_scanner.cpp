/*
 * Reads names, with a leading "/" making the name literal and its absence executable. Both kinds
 * share one loop that alternates runs of name characters with single separators, and differ in
 * what happens when no name start follows a separator: a literal raises, an executable name ends
 * there. One byte of look-ahead is enough, because the separator stays in the name and just the
 * byte behind it is given back.
 */
#include "script/text/sl_ident_scanner.h"

#include <string>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/text/decoder_interface.h"
#include "script/text/script_chars.h"
#include "script/values/sl_ident.h"
#include "script/text/sl_lookahead_stream.h"

namespace tav {

namespace {
[[noreturn]] void RaiseAfterSlash(uint8_t c) {
  throw Exception(Format("invalid ident character '%c' after '/'", c));
}
}  // namespace

bool TSLIdentScanner::Scan(TDecoderInterface& decoder, bool with_debug_info) {
  TSLLookaheadStream& stream = decoder.GetStream();
  if (stream.Eof()) return false;
  const int64_t start = with_debug_info ? stream.GetPosition() : 0;
  uint8_t c = stream.ReadChar();
  const bool literal = c == '/';
  if (literal) {
    c = ReadAfter(stream, "/");
    if (!IsNameStart(c)) RaiseAfterSlash(c);
  } else if (!IsNameStart(c)) {
    stream.UnreadChar();
    return false;
  }
  std::string name(1, static_cast<char>(c));
  // "ns:a.b" is collected as "ns", ":", "a", ".", "b". From "a.1" comes the executable name "a."
  // with "1" left to read, while "/a.1" raises.
  for (;;) {
    stream.AppendWhile(name, IsNameChar);
    if (stream.Eof()) break;
    c = stream.ReadChar();
    if (!IsNameSeparator(c)) {
      stream.UnreadChar();
      break;
    }
    name += static_cast<char>(c);
    if (stream.Eof()) {
      if (literal) ReadAfter(stream, "/" + name);  // raises
      break;
    }
    c = stream.ReadChar();
    if (IsNameStart(c)) {
      name += static_cast<char>(c);
    } else if (literal) {
      RaiseAfterSlash(c);
    } else {
      stream.UnreadChar();  // the name ends with its separator
      break;
    }
  }
  const TRef<TSLIdent> value = MakeRef<TSLIdent>(std::move(name), !literal);
  if (with_debug_info) value->SetDebugInfo(TokenInfo(stream, start));
  decoder.AddObject(value.Get());
  return true;
}

TSLCharSet TSLIdentScanner::StartCharacters() const {
  return CharactersWhere([](uint8_t c) { return c == '/' || IsNameStart(c); });
}

}  // namespace tav
