/*
 * Stores records in one byte vector and walks them by stepping from length to length. Append makes
 * the new record current, so a walk over them all starts with Reset and calls Next until AtEnd.
 */
#include "comm/client/vesk_record_buffer.h"

#include <cstring>

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

void TVeskRecordBuffer::Clear() {
  if (Capacity() > kGrowth) {
    buffer_.resize(kGrowth);
    buffer_.shrink_to_fit();
  }
  used_ = count_ = index_ = read_position_ = 0;
}

// Growing can move the buffer, so pointers from Current() do not outlast an Append.
void TVeskRecordBuffer::Append(int32_t size, const void* record) {
  if (size < 0 || size > UINT16_MAX) {
    throw Exception(Format("TVeskRecordBuffer.Append: a record of %d bytes is out of range", size));
  }
  while (used_ + kLengthBytes + size > Capacity()) buffer_.resize(buffer_.size() + kGrowth);
  const uint16_t length = static_cast<uint16_t>(size);
  // Low byte first, as CurrentSize reads it: 300 is 0x012C, stored as 2C 01.
  buffer_[used_] = static_cast<char>(length & 0xFF);
  buffer_[used_ + 1] = static_cast<char>(length >> 8);
  std::memcpy(buffer_.data() + used_ + kLengthBytes, record, size);
  read_position_ = used_;
  used_ += kLengthBytes + size;
  index_ = count_++;
}

void TVeskRecordBuffer::Reset() { index_ = read_position_ = 0; }

void TVeskRecordBuffer::Next() {
  // The step uses the length of the record being left, so Next must not be called at the end.
  read_position_ += kLengthBytes + CurrentSize();
  ++index_;
}

int32_t TVeskRecordBuffer::CurrentSize() const {
  return static_cast<uint8_t>(buffer_[read_position_]) |
         static_cast<uint8_t>(buffer_[read_position_ + 1]) << 8;
}

}  // namespace tav
