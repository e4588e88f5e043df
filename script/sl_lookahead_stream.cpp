/*
 * Keeps the last byte and whether it ended a line, so that a byte given back is replayed from here
 * without touching the stream.
 */
#include "script/sl_lookahead_stream.h"

#include "runtime/exception.h"

namespace tav {

namespace {
constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;
}  // namespace

void TSLLookaheadStream::SetStream(TSLCharStream* stream) {
  stream_ = stream;
  has_unread_ = false;
  last_char_ = 0;
  last_ended_line_ = false;
  line_ = 1;
}

uint8_t TSLLookaheadStream::ReadChar() {
  if (has_unread_) {
    has_unread_ = false;
  } else {
    const uint8_t byte = stream_->Read();
    last_ended_line_ = byte == kCR || (byte == kLF && last_char_ != kCR);
    last_char_ = byte;
  }
  if (last_ended_line_) ++line_;
  return last_char_;
}

void TSLLookaheadStream::UnreadChar() {
  // The text is kept as it has always read, "%s" included.
  if (has_unread_) throw Exception("%s.UnreadChar: Only one character can be unread!");
  has_unread_ = true;
  if (last_ended_line_) --line_;
}

}  // namespace tav
