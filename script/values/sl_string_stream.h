#pragma once

#include <cstdint>
#include <string>

#include "script/values/sl_char_stream.h"

namespace tav {

// A byte stream in a text in memory. A new stream is empty and open for writing.
class TSLStringStream : public TSLCharStream {
 public:
  TSLStringStream() { Rewrite(); }

  // The text to read, from its first byte.
  void SetText(std::string text);
  const std::string& Data() const { return data_; }

  void Open(TSLStreamAccess mode) override;  // from the first byte; the text stays
  void Rewrite() override;                   // empty, for writing
  void Close() override;                     // empty, for reading
  int64_t GetPosition() const override { return cursor_; }
  uint8_t Read() override;
  // Replaces the byte at the position, or appends at the end.
  void Write(uint8_t byte) override;
  int64_t ReadBlock(char* buffer, int64_t count) override;
  void WriteBlock(const char* data, int64_t count) override;
  void Seek(int64_t position) override;  // 0 up to the length of the text
  bool Eof() const override { return cursor_ >= static_cast<int64_t>(data_.size()); }

 private:
  void CheckReadMode() const;
  void CheckWriteMode() const;

  std::string data_;
  int64_t cursor_ = 0;  // the next byte
  TSLStreamAccess mode_ = saRead;
};

}  // namespace tav
