/*
 * Creates the program's one segment pool; a second call throws and leaves the first pool in place.
 */
#include "runtime/messages/kx_buffer_segment_pool.h"

#include "runtime/exception.h"

namespace tav {

TKxBufferSegmentPool* BufferSegmentPool = nullptr;

void KxCreateBufferSegmentPool() {
  if (BufferSegmentPool) throw Exception("KxCreateBufferSegmentPool: pool already exists");
  BufferSegmentPool = new TKxBufferSegmentPool;
}

}  // namespace tav
