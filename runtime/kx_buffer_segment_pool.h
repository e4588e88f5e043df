#pragma once

#include <cstdint>
#include <mutex>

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
  TKxBufferSegmentPool() = default;
  ~TKxBufferSegmentPool();
  TKxBufferSegmentPool(const TKxBufferSegmentPool&) = delete;
  TKxBufferSegmentPool& operator=(const TKxBufferSegmentPool&) = delete;

  TKxBufferSegment* GetSegment();  // unlinked
  void PutSegment(TKxBufferSegment* segment);

  int32_t CreatedCount() const;
  int32_t FreeCount() const;

 private:
  mutable std::mutex lock_;
  TKxBufferSegment* head_ = nullptr;
  int32_t created_count_ = 0;
  int32_t free_count_ = 0;
};

// The program's segment pool, nullptr until KxCreateBufferSegmentPool has run.
extern TKxBufferSegmentPool* BufferSegmentPool;

void KxCreateBufferSegmentPool();  // fails when the pool exists already

}  // namespace tav
