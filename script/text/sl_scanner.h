#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "script/text/dbg_info.h"
#include "script/values/sl_char_stream.h"
#include "script/values/sl_object.h"

namespace tav {

class TDecoderInterface;
class TSLLookaheadStream;

// Recognises one kind of token of script text at the decoder's position and hands what it read
// to the decoder.
class TSLScanner : public TSLObject {
 public:
  // True when a token was recognised and consumed. False when none starts here; then nothing was
  // consumed, unless the scanner says otherwise.
  virtual bool Scan(TDecoderInterface& decoder, bool with_debug_info) = 0;
  // The characters a token of this scanner can start with: at any other the decoder does not ask
  // it. All characters unless a scanner narrows them.
  virtual TSLCharSet StartCharacters() const;

 protected:
  // Where the token from start up to the stream's position stood.
  static std::unique_ptr<TDbgInfo> TokenInfo(const TSLLookaheadStream& stream, int64_t start);
  // The next byte; at the end of the text raises "unexpected end of text after '<read>'", read
  // being the token so far.
  static uint8_t ReadAfter(TSLLookaheadStream& stream, std::string_view read);
  // first and the characters of the class that follow it, up to the first of another, which is
  // given back.
  static std::string ReadWhile(TSLLookaheadStream& stream, uint8_t first,
                               bool (*predicate)(uint8_t));
  template <class Predicate>
  static TSLCharSet CharactersWhere(Predicate predicate) {
    TSLCharSet set;
    for (int c = 0; c < 256; ++c) set[static_cast<size_t>(c)] = predicate(static_cast<uint8_t>(c));
    return set;
  }
};

}  // namespace tav
