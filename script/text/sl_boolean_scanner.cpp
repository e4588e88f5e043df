/*
 * Reads the tokens "#0" and "#1" and adds the boolean to the decoder. Any other first character is
 * given back and refused with false; once "#" is consumed there is no way back, and a wrong or
 * missing digit raises.
 */
#include "script/text/sl_boolean_scanner.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/text/decoder_interface.h"
#include "script/values/sl_boolean.h"
#include "script/text/sl_lookahead_stream.h"

namespace tav {

bool TSLBooleanScanner::Scan(TDecoderInterface& decoder, bool with_debug_info) {
  TSLLookaheadStream& stream = decoder.GetStream();
  if (stream.Eof()) return false;
  const int64_t start = with_debug_info ? stream.GetPosition() : 0;
  if (stream.ReadChar() != '#') {
    stream.UnreadChar();
    return false;
  }
  const uint8_t digit = ReadAfter(stream, "#");
  // What follows the digit is not looked at: "#10" gives true and leaves "0" to be read next.
  if (digit != '0' && digit != '1') throw Exception(Format("invalid boolean '#%c'", digit));
  const TRef<TSLBoolean> value = MakeRef<TSLBoolean>(digit == '1');
  if (with_debug_info) value->SetDebugInfo(TokenInfo(stream, start));
  decoder.AddObject(value.Get());
  return true;
}

TSLCharSet TSLBooleanScanner::StartCharacters() const {
  return CharactersWhere([](uint8_t c) { return c == '#'; });
}

}  // namespace tav
