#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace tav {

// The free items of a pool (messages, payload segments), linked through their member Link.
// Each thread keeps a few free items of its own in front of one list shared by all threads, so
// that a thread that takes items and another that gives them back meet at the shared list once
// per batch, not once per item: the shared lock and list head then stay in one processor's
// cache. Items are only freed with the list, which is freed once no other thread uses it.
template <typename T, T* T::*Link>
class TKxFreeList {
 public:
  TKxFreeList() = default;
  ~TKxFreeList() {
    std::lock_guard guard(lock_);
    for (TCache* cache : caches_) {
      FreeChain(cache->items);
      cache->owner = nullptr;
    }
    for (TChain& chain : shared_) FreeChain(chain);
  }
  TKxFreeList(const TKxFreeList&) = delete;
  TKxFreeList& operator=(const TKxFreeList&) = delete;

  T* Get() {  // unlinked
    TCache& cache = ThreadCache();
    if (cache.owner == this) {
      if (!cache.items.head) TakeShared(cache.items, true);
      if (T* item = Pop(cache.items)) return item;
    } else {
      TChain one;
      TakeShared(one, false);
      if (T* item = Pop(one)) return item;
    }
    {
      std::lock_guard guard(lock_);
      ++created_count_;
    }
    return new T;
  }

  void Put(T* item) {
    TCache& cache = ThreadCache();
    if (cache.owner != this) {
      std::lock_guard guard(lock_);
      shared_.push_back({nullptr, 0});
      Push(shared_.back(), item);
      return;
    }
    Push(cache.items, item);
    if (cache.items.count < 2 * kBatch) return;
    // The most recently returned items stay: they are the ones still in this processor's cache.
    T* last_kept = cache.items.head;
    for (int32_t i = 1; i < kBatch; ++i) last_kept = last_kept->*Link;
    const TChain given{last_kept->*Link, cache.items.count - kBatch};
    last_kept->*Link = nullptr;
    cache.items.count = kBatch;
    std::lock_guard guard(lock_);
    shared_.push_back(given);
  }

  int32_t CreatedCount() const {
    std::lock_guard guard(lock_);
    return created_count_;
  }

 private:
  static constexpr int32_t kBatch = 32;

  struct TChain {
    T* head = nullptr;
    int32_t count = 0;
  };
  // A thread's own free items, bound to the first list the thread uses; its items go to the
  // shared list when the thread ends.
  struct TCache {
    TKxFreeList* owner = nullptr;
    TChain items;
    ~TCache() {
      if (owner) owner->Detach(*this);
    }
  };

  static T* Pop(TChain& chain) {
    T* item = chain.head;
    if (item) {
      chain.head = item->*Link;
      item->*Link = nullptr;
      --chain.count;
    }
    return item;
  }
  static void Push(TChain& chain, T* item) {
    item->*Link = chain.head;
    chain.head = item;
    ++chain.count;
  }
  static void FreeChain(TChain& chain) {
    while (T* item = Pop(chain)) delete item;
  }

  TCache& ThreadCache() {
    thread_local TCache cache;
    if (!cache.owner) {
      std::lock_guard guard(lock_);
      cache.owner = this;
      caches_.push_back(&cache);
    }
    return cache;
  }

  // Moves a whole chain of the shared list, or one item of it, into an empty chain.
  void TakeShared(TChain& into, bool whole_chain) {
    std::lock_guard guard(lock_);
    if (shared_.empty()) return;
    TChain& source = shared_.back();
    if (whole_chain || source.count == 1) {
      into = source;
      shared_.pop_back();
    } else {
      Push(into, Pop(source));
    }
  }

  void Detach(TCache& cache) {
    std::lock_guard guard(lock_);
    if (cache.items.head) shared_.push_back(cache.items);
    caches_.erase(std::find(caches_.begin(), caches_.end(), &cache));
  }

  mutable std::mutex lock_;
  std::vector<TChain> shared_;   // free items of no thread, in chains
  std::vector<TCache*> caches_;  // the caches of the threads bound to this list
  int32_t created_count_ = 0;
};

}  // namespace tav
