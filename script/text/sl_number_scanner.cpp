/*
 * Recognises numbers with a small state machine. Scan passes each character to Next and collects
 * it until the state would become kEnd; IsComplete then judges the collected text, and the last
 * state decides between a real and an integer value. The character that stopped the run is given
 * back, but those before it cannot be, since the stream takes back just one. An incomplete number
 * is therefore consumed although Scan returns false.
 */
#include "script/text/sl_number_scanner.h"

#include <string>

#include "runtime/text/number_text.h"
#include "script/text/decoder_interface.h"
#include "script/text/script_chars.h"
#include "script/values/sl_double.h"
#include "script/values/sl_longint.h"
#include "script/text/sl_lookahead_stream.h"

namespace tav {

namespace {
enum class TState { kStart, kSign, kInt, kFrac, kExp, kHex, kEnd };

bool IsNumberStart(uint8_t c) { return c == '$' || c == '+' || c == '-' || IsDecimalDigit(c); }

// Gives the state after c, or kEnd if c cannot continue the number. "12.5e3" passes through kInt,
// kInt, kFrac, kFrac, kExp and kExp.
TState Next(TState state, uint8_t c) {
  const bool digit = IsDecimalDigit(c);
  const bool exponent = c == 'E' || c == 'e';
  switch (state) {
    case TState::kStart:
      if (c == '$') return TState::kHex;
      if (c == '+' || c == '-') return TState::kSign;
      return digit ? TState::kInt : TState::kEnd;
    case TState::kSign:
      // A sign needs a decimal digit directly behind it, so "-$F" and "-.5" both stop after the
      // "-".
      return digit ? TState::kInt : TState::kEnd;
    case TState::kInt:
      if (digit) return TState::kInt;
      if (c == '.') return TState::kFrac;
      return exponent ? TState::kExp : TState::kEnd;
    case TState::kFrac:
      if (digit) return TState::kFrac;
      return exponent ? TState::kExp : TState::kEnd;
    case TState::kExp:
      return digit || c == '+' || c == '-' ? TState::kExp : TState::kEnd;
    case TState::kHex:
      return IsHexDigit(c) ? TState::kHex : TState::kEnd;
    case TState::kEnd:
      break;
  }
  return TState::kEnd;
}

// Whether the characters read so far, ending in last, form a complete number.
bool IsComplete(TState state, uint8_t last) {
  switch (state) {
    case TState::kInt:
    case TState::kFrac:
      // The point itself leads to kFrac, so "5." is complete and becomes a real.
      return true;
    case TState::kExp:
      // "1e" and "1e+" do not end in a digit and are incomplete; "1e+5" is complete.
      return IsDecimalDigit(last);
    case TState::kHex:
      // Hexadecimal digits alone can follow the "$", so it is the last character just when none
      // came.
      return last != '$';
    default:
      return false;
  }
}
}  // namespace

bool TSLNumberScanner::Scan(TDecoderInterface& decoder, bool with_debug_info) {
  TSLLookaheadStream& stream = decoder.GetStream();
  const int64_t start = with_debug_info ? stream.GetPosition() : 0;
  std::string text;
  TState state = TState::kStart;
  while (!stream.Eof()) {
    const uint8_t c = stream.ReadChar();
    const TState next = Next(state, c);
    if (next == TState::kEnd) {
      stream.UnreadChar();  // it starts the next token
      break;
    }
    text += static_cast<char>(c);
    state = next;
  }
  // An empty text means that the stream was at its end or that its first character starts no
  // number; that character has been given back, so nothing is consumed.
  if (text.empty() || !IsComplete(state, static_cast<uint8_t>(text.back()))) return false;
  TRef<TSLObject> value;
  if (state == TState::kFrac || state == TState::kExp) {
    value = MakeRef<TSLDouble>(StrToFloat(text));
  } else {
    value = MakeRef<TSLLongint>(StrToInt64(text));
  }
  if (with_debug_info) value->SetDebugInfo(TokenInfo(stream, start));
  decoder.AddObject(value.Get());
  return true;
}

TSLCharSet TSLNumberScanner::StartCharacters() const { return CharactersWhere(IsNumberStart); }

}  // namespace tav
