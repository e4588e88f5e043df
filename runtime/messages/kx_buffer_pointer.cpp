/*
 * Walks a buffer's segment chain lazily: crossing a segment edge only marks segment_ as stale, and
 * the next read or step follows the link.
 */
#include "runtime/messages/kx_buffer_pointer.h"

#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

void TKxBufferPointer::SetBuffer(const TKxBuffer& buffer) {
  buffer_ = &buffer;
  segment_ = nullptr;
  segment_valid_ = false;
  position_ = 0;
}

bool TKxBufferPointer::EndOfBuffer() const {
  if (!buffer_) throw Exception("TKxBufferPointer.EndOfBuffer: Invalid Buffer");
  return position_ >= buffer_->Size();
}

uint8_t TKxBufferPointer::GetByte() {
  if (!buffer_) throw Exception("TKxBufferPointer.GetByte: Invalid Buffer");
  if (position_ >= buffer_->Size()) {
    // Only the length: payloads carry passwords.
    DebugInfo(Format("TKxBufferPointer.GetByte: the buffer holds %d bytes", buffer_->Size()));
    throw Exception("TKxBufferPointer.GetByte: Read at End of Buffer");
  }
  FetchSegment();
  return segment_->Data[position_ % KxSegmentSize];
}

void TKxBufferPointer::Increment() {
  if (!buffer_) throw Exception("TKxBufferPointer.Increment: Invalid Buffer");
  if (position_ >= buffer_->Size()) return;
  // Needed even if nothing was read: FetchSegment starts from the first segment only at position 0
  // and later follows segment_->Next.
  FetchSegment();
  ++position_;
  // From 127 to 128 the old segment stays as the one to move on from; in a 128-byte buffer the end
  // checks stop before its null Next is used.
  if (position_ % KxSegmentSize == 0) segment_valid_ = false;
}

void TKxBufferPointer::FetchSegment() {
  if (segment_valid_) return;
  segment_ = position_ == 0 ? buffer_->FirstSegment() : segment_->Next;
  segment_valid_ = true;
}

}  // namespace tav
