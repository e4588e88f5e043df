/*
 * Reads and writes the bytes of one text in memory at a shared cursor, with a mode deciding which
 * of the two is allowed. Open, Rewrite, Close and SetText put the cursor back to 0, while reads
 * and writes move it on by the bytes handled. The cursor stays between 0 and the length of the
 * text, and the indexing and block calls rely on that.
 */
#include "script/values/sl_string_stream.h"

#include "runtime/exception.h"

namespace tav {

void TSLStringStream::SetText(std::string text) {
  data_ = std::move(text);
  Open(saRead);
}

void TSLStringStream::Open(TSLStreamAccess mode) {
  cursor_ = 0;
  mode_ = mode;
}

void TSLStringStream::Rewrite() {
  data_.clear();
  Open(saWrite);
}

void TSLStringStream::Close() {
  data_.clear();
  Open(saRead);
}

void TSLStringStream::CheckReadMode() const {
  if (mode_ != saRead && mode_ != saReadWrite)
    throw Exception(ClassName() + ".Read: stream not in read mode");
}

void TSLStringStream::CheckWriteMode() const {
  // The refusal keeps its long-standing text, which names Read.
  if (mode_ != saWrite && mode_ != saReadWrite)
    throw Exception(ClassName() + ".Read: stream not in write mode");
}

uint8_t TSLStringStream::Read() {
  CheckReadMode();
  if (Eof()) throw Exception(ClassName() + ".Read: end of stream reached");
  return static_cast<uint8_t>(data_[static_cast<size_t>(cursor_++)]);
}

void TSLStringStream::Write(uint8_t byte) {
  CheckWriteMode();
  if (Eof()) {
    data_ += static_cast<char>(byte);
  } else {
    data_[static_cast<size_t>(cursor_)] = static_cast<char>(byte);
  }
  ++cursor_;
}

int64_t TSLStringStream::ReadBlock(char* buffer, int64_t count) {
  // At the end this gives 0 in every mode, as the mode is checked only when bytes remain.
  if (count <= 0 || Eof()) return 0;
  CheckReadMode();
  const size_t read = data_.copy(buffer, static_cast<size_t>(count), static_cast<size_t>(cursor_));
  cursor_ += static_cast<int64_t>(read);
  return static_cast<int64_t>(read);
}

void TSLStringStream::WriteBlock(const char* data, int64_t count) {
  if (count <= 0) return;
  CheckWriteMode();
  // Overwrites what is there and appends the rest: writing "XY" at position 3 of "abcd" gives
  // "abcXY".
  data_.replace(static_cast<size_t>(cursor_), static_cast<size_t>(count), data,
                static_cast<size_t>(count));
  cursor_ += count;
}

void TSLStringStream::Seek(int64_t position) {
  if (position < 0 || position > static_cast<int64_t>(data_.size())) {
    throw Exception(ClassName() + ".Seek: position not in stream range");
  }
  cursor_ = position;
}

}  // namespace tav
