#pragma once

#include <cstdint>

#include "runtime/messages/kx_buffer.h"

namespace tav {

// A read cursor on a buffer. Each reader has its own, so a buffer can be read on several threads
// at once while nobody changes it.
class TKxBufferPointer {
 public:
  void SetBuffer(const TKxBuffer& buffer);  // position 0
  bool EndOfBuffer() const;
  uint8_t GetByte();
  void Increment();  // at or beyond the end nothing happens
  int32_t Position() const { return position_; }

 private:
  void FetchSegment();

  const TKxBuffer* buffer_ = nullptr;
  const TKxBufferSegment* segment_ = nullptr;
  bool segment_valid_ = false;  // segment_ holds the position
  int32_t position_ = 0;
};

}  // namespace tav
