#include "script/text/sl_lookahead_stream.h"

#include "runtime/exception.h"

namespace tav {

void TSLLookaheadStream::SetStream(TSLCharStream* stream) {
  stream_ = stream;
  next_ = 0;
  end_ = 0;
  has_unread_ = false;
  last_char_ = 0;
  last_ended_line_ = false;
  line_ = 1;
}

uint8_t TSLLookaheadStream::NextBlock() {
  end_ = static_cast<size_t>(stream_->ReadBlock(block_, kBlockSize));
  next_ = 0;
  if (end_ == 0) return stream_->Read();
  return static_cast<uint8_t>(block_[next_++]);
}

void TSLLookaheadStream::RefuseUnread() {
  // The text is kept as it has always read, "%s" included.
  throw Exception("%s.UnreadChar: Only one character can be unread!");
}

}  // namespace tav
