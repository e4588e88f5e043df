#pragma once

#include <cstdint>
#include <string>

#include "script/values/sl_char_stream.h"

namespace tav {

// Reads a stream for the decoder with one byte of look-ahead, counting lines: CR, LF and CR LF
// each end one line. It takes the stream's bytes in blocks, so the stream itself may have been
// read further than the bytes handed out; positions count the bytes handed out.
class TSLLookaheadStream : public TSLObject {
 public:
  explicit TSLLookaheadStream(TSLCharStream* stream) : stream_(stream) {}  // never nullptr

  // Reads another stream from the start of line 1; the position offset stays.
  void SetStream(TSLCharStream* stream);
  TSLCharStream* Stream() const { return stream_.Get(); }

  uint8_t ReadChar() {
    if (has_unread_) {
      has_unread_ = false;
    } else {
      const uint8_t byte = next_ < end_ ? static_cast<uint8_t>(block_[next_++]) : NextBlock();
      last_ended_line_ = byte == kCR || (byte == kLF && last_char_ != kCR);
      last_char_ = byte;
    }
    if (last_ended_line_) ++line_;
    return last_char_;
  }
  // ReadChar while predicate holds for the bytes, appending them to text, and UnreadChar for the
  // first other byte; the bytes ahead in the block at once.
  template <class Predicate>
  void AppendWhile(std::string& text, Predicate predicate) {
    for (;;) {
      if (!has_unread_) {
        // In locals: the bytes read are chars, which the compiler would have to take for members.
        const char* const first = block_ + next_;
        const char* const end = block_ + end_;
        const char* next = first;
        uint8_t last = last_char_;
        bool ended = last_ended_line_;
        int32_t line = line_;
        for (; next < end && predicate(static_cast<uint8_t>(*next)); ++next) {
          const auto byte = static_cast<uint8_t>(*next);
          ended = byte == kCR || (byte == kLF && last != kCR);  // as ReadChar counts
          last = byte;
          line += ended ? 1 : 0;
        }
        text.append(first, next);
        next_ += static_cast<size_t>(next - first);
        last_char_ = last;
        last_ended_line_ = ended;
        line_ = line;
      }
      if (Eof()) return;
      const uint8_t byte = ReadChar();  // the byte that ended the run, or a new block's first
      if (!predicate(byte)) {
        UnreadChar();
        return;
      }
      text += static_cast<char>(byte);
    }
  }
  // Gives the last byte back to be read again; only one can be given back.
  void UnreadChar() {
    if (has_unread_) RefuseUnread();
    has_unread_ = true;
    if (last_ended_line_) --line_;
  }
  bool Eof() const { return !has_unread_ && next_ == end_ && stream_->Eof(); }
  // The stream's position plus the offset, not counting a byte given back.
  int64_t GetPosition() const {
    return stream_->GetPosition() - static_cast<int64_t>(end_ - next_) + position_offset_ -
           (has_unread_ ? 1 : 0);
  }
  int32_t GetLine() const { return line_; }
  uint16_t GetStorageID() const { return stream_->StorageID(); }
  // Added to reported positions, so that they can count from the start of a part of the stream.
  void SetPositionOffset(int64_t offset) { position_offset_ = offset; }
  int64_t PositionOffset() const { return position_offset_; }

 private:
  static constexpr uint8_t kCR = 13;
  static constexpr uint8_t kLF = 10;
  static constexpr int64_t kBlockSize = 1024;

  // The first byte of the next block; at the end of the stream raises the stream's own error.
  uint8_t NextBlock();
  [[noreturn]] static void RefuseUnread();

  TRef<TSLCharStream> stream_;
  char block_[kBlockSize];  // bytes taken from the stream
  size_t next_ = 0;         // the next byte of block_ to hand out
  size_t end_ = 0;          // behind the last
  bool has_unread_ = false;
  uint8_t last_char_ = 0;
  bool last_ended_line_ = false;  // the last byte read ended a line
  int32_t line_ = 1;
  int64_t position_offset_ = 0;
};

}  // namespace tav
