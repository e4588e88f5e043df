/*
 * Gives the scanners their shared helpers: a token's debug info, one more byte that must exist,
 * and a run of characters of one class.
 */
#include "script/text/sl_scanner.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/text/sl_lookahead_stream.h"

namespace tav {

TSLCharSet TSLScanner::StartCharacters() const { return TSLCharSet().set(); }

// start is the position before the token's first byte, so the length is simply the distance read
// since.
std::unique_ptr<TDbgInfo> TSLScanner::TokenInfo(const TSLLookaheadStream& stream, int64_t start) {
  return std::make_unique<TElmDbgInfo>(static_cast<int32_t>(start),
                                       static_cast<int32_t>(stream.GetPosition() - start),
                                       stream.GetLine(), stream.GetStorageID());
}

uint8_t TSLScanner::ReadAfter(TSLLookaheadStream& stream, std::string_view read) {
  if (stream.Eof()) throw Exception(Format("unexpected end of text after '%s'", std::string(read)));
  return stream.ReadChar();
}

std::string TSLScanner::ReadWhile(TSLLookaheadStream& stream, uint8_t first,
                                  bool (*predicate)(uint8_t)) {
  // first was already consumed by the caller and is not tested against the predicate.
  std::string text(1, static_cast<char>(first));
  stream.AppendWhile(text, predicate);
  return text;
}

}  // namespace tav
