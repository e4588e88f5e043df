#pragma once

#include <cstdint>

#include "runtime/messages/kx_free_list.h"

namespace tav {

constexpr int32_t KxSegmentSize = 128;

// One link of a payload chain.
struct TKxBufferSegment {
  TKxBufferSegment* Next = nullptr;
  uint8_t Data[KxSegmentSize];
};

// The process-wide store of payload segments. It only grows, when demand exceeds every earlier
// peak; free segments are freed with the pool. Any thread.
class TKxBufferSegmentPool {
 public:
  TKxBufferSegment* GetSegment() { return free_.Get(); }  // unlinked
  void PutSegment(TKxBufferSegment* segment) { free_.Put(segment); }
  int32_t CreatedCount() const { return free_.CreatedCount(); }

 private:
  TKxFreeList<TKxBufferSegment, &TKxBufferSegment::Next> free_;
};

// The program's segment pool, nullptr until KxCreateBufferSegmentPool has run.
extern TKxBufferSegmentPool* BufferSegmentPool;

void KxCreateBufferSegmentPool();  // fails when the pool exists already

}  // namespace tav
