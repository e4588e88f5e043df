/*
 * Keeps returned segments in a linked list and hands them out again, last in first out, allocating
 * only when the list is empty. One lock guards the list and both counts.
 */
#include "runtime/kx_buffer_segment_pool.h"

#include <utility>

#include "runtime/exception.h"

namespace tav {

TKxBufferSegmentPool* BufferSegmentPool = nullptr;

TKxBufferSegmentPool::~TKxBufferSegmentPool() {
  while (head_) delete std::exchange(head_, head_->Next);
}

TKxBufferSegment* TKxBufferSegmentPool::GetSegment() {
  {
    std::lock_guard guard(lock_);
    if (head_) {
      TKxBufferSegment* segment = std::exchange(head_, head_->Next);
      // Unlinks it from the free list, so the caller can start a chain with it; Data still holds
      // its old bytes.
      segment->Next = nullptr;
      --free_count_;
      return segment;
    }
    ++created_count_;
  }
  // Allocates after the lock is released, so other threads need not wait for it.
  return new TKxBufferSegment;
}

void TKxBufferSegmentPool::PutSegment(TKxBufferSegment* segment) {
  std::lock_guard guard(lock_);
  // Overwrites Next, so a caller returning a whole chain must read each successor first.
  segment->Next = head_;
  head_ = segment;
  ++free_count_;
}

int32_t TKxBufferSegmentPool::CreatedCount() const {
  std::lock_guard guard(lock_);
  return created_count_;
}

int32_t TKxBufferSegmentPool::FreeCount() const {
  std::lock_guard guard(lock_);
  return free_count_;
}

void KxCreateBufferSegmentPool() {
  if (BufferSegmentPool) throw Exception("KxCreateBufferSegmentPool: pool already exists");
  BufferSegmentPool = new TKxBufferSegmentPool;
}

}  // namespace tav
