#pragma once

#include <cstdint>

#include "runtime/messages/kx_buffer_segment_pool.h"

namespace tav {

// A byte payload in a chain of segments from BufferSegmentPool: byte i is byte i mod 128 of
// segment i div 128. It grows one segment at a time and gives them all back when cleared.
class TKxBuffer {
 public:
  TKxBuffer() = default;
  ~TKxBuffer() { Clear(); }
  TKxBuffer(const TKxBuffer&) = delete;
  TKxBuffer& operator=(const TKxBuffer&) = delete;

  void Clear();
  void AddByte(uint8_t value);
  int32_t Size() const { return size_; }
  const TKxBufferSegment* FirstSegment() const { return first_; }

 private:
  TKxBufferSegment* first_ = nullptr;
  TKxBufferSegment* last_ = nullptr;
  int32_t size_ = 0;
};

}  // namespace tav
