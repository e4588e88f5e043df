#pragma once

#include <cstdint>

#include "script/sl_char_stream.h"

namespace tav {

// Reads a stream for the decoder with one byte of look-ahead, counting lines: CR, LF and CR LF
// each end one line.
class TSLLookaheadStream : public TSLObject {
 public:
  explicit TSLLookaheadStream(TSLCharStream* stream) : stream_(stream) {}  // never nullptr

  // Reads another stream from the start of line 1; the position offset stays.
  void SetStream(TSLCharStream* stream);
  TSLCharStream* Stream() const { return stream_.Get(); }

  uint8_t ReadChar();
  // Gives the last byte back to be read again; only one can be given back.
  void UnreadChar();
  bool Eof() const { return !has_unread_ && stream_->Eof(); }
  // The stream's position plus the offset, not counting a byte given back.
  int64_t GetPosition() const {
    return stream_->GetPosition() + position_offset_ - (has_unread_ ? 1 : 0);
  }
  int32_t GetLine() const { return line_; }
  uint16_t GetStorageID() const { return stream_->StorageID(); }
  // Added to reported positions, so that they can count from the start of a part of the stream.
  void SetPositionOffset(int64_t offset) { position_offset_ = offset; }
  int64_t PositionOffset() const { return position_offset_; }

 private:
  TRef<TSLCharStream> stream_;
  bool has_unread_ = false;
  uint8_t last_char_ = 0;
  bool last_ended_line_ = false;  // the last byte read ended a line
  int32_t line_ = 1;
  int64_t position_offset_ = 0;
};

}  // namespace tav
