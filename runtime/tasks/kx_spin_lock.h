#pragma once

#include <atomic>
#include <thread>

namespace tav {

// A lock for a critical section of a few instructions that threads take at a high rate: a thread
// that finds it taken spins briefly, then yields, instead of sleeping in the kernel, as a sleep
// and its wake-up cost far more than the section itself. Not recursive.
class TKxSpinLock {
 public:
  void lock() {
    int spins = 0;
    while (locked_.exchange(true, std::memory_order_acquire)) {
      while (locked_.load(std::memory_order_relaxed)) {
        if (++spins < kSpinsBeforeYield) {
          CpuRelax();
        } else {
          std::this_thread::yield();
        }
      }
    }
  }
  void unlock() { locked_.store(false, std::memory_order_release); }

 private:
  static constexpr int kSpinsBeforeYield = 100;
  static void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  std::atomic<bool> locked_{false};
};

}  // namespace tav
