#pragma once

#include <cstdint>
#include <vector>

namespace tav {

// An actor's records, back to back, each a 16-bit length followed by the record's bytes, with a
// current record. Grows by 4096 bytes whenever the next record does not fit; Clear shrinks it
// back to 4096 bytes when it has grown beyond.
class TVeskRecordBuffer {
 public:
  TVeskRecordBuffer() : buffer_(kGrowth) {}

  void Clear();
  void Append(int32_t size, const void* record);  // becomes the current record
  void Reset();                                   // the first record becomes current
  void Next();                                    // the next record, or the end

  bool AtEnd() const { return index_ >= count_; }
  int32_t Count() const { return count_; }
  int32_t Index() const { return index_; }
  int32_t Capacity() const { return static_cast<int32_t>(buffer_.size()); }
  // The current record; not at the end.
  int32_t CurrentSize() const;
  const char* Current() const { return buffer_.data() + read_position_ + kLengthBytes; }
  char* Current() { return buffer_.data() + read_position_ + kLengthBytes; }

 private:
  static constexpr int32_t kGrowth = 4096;
  static constexpr int32_t kLengthBytes = 2;

  std::vector<char> buffer_;
  int32_t used_ = 0;  // also where the next record is written
  int32_t count_ = 0;
  int32_t index_ = 0;
  int32_t read_position_ = 0;  // where the current record's length lies
};

}  // namespace tav
