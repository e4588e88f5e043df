/*
 * Builds a payload's segment chain byte by byte and hands it back to the pool.
 */
#include "runtime/messages/kx_buffer.h"

#include <utility>

#include "runtime/exception.h"

namespace tav {

namespace {
TKxBufferSegmentPool& SegmentPool() {
  if (!BufferSegmentPool) throw Exception("Buffer segment pool not created!");
  return *BufferSegmentPool;
}
}  // namespace

void TKxBuffer::Clear() {
  while (first_) SegmentPool().PutSegment(std::exchange(first_, first_->Next));
  last_ = nullptr;
  size_ = 0;
}

void TKxBuffer::AddByte(uint8_t value) {
  // Offset 0 means an empty buffer or a full last segment: at size 128 a second segment is linked,
  // at 129 the byte goes to its offset 1.
  const int32_t offset = size_ % KxSegmentSize;
  if (offset == 0) {
    TKxBufferSegment* segment = SegmentPool().GetSegment();
    (last_ ? last_->Next : first_) = segment;
    last_ = segment;
  }
  last_->Data[offset] = value;
  ++size_;
}

}  // namespace tav
