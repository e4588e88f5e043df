#pragma once

#include <cstddef>
#include <new>

namespace tav {

// Class-wide operator new and delete for T that keep the memory of freed objects for the next
// ones: the interpreter makes and drops a tokenizer for every block it runs, and memory taken
// back from here costs much less than from the heap. Memory of another size, for a class
// derived from T, comes from the heap. Each thread keeps its own free memory, as scripts may
// run on the threads of several schedulers.
template <class T>
class TSLRecycled {
 public:
  static void* operator new(std::size_t size) {
    if (size != sizeof(T) || !free_) return ::operator new(size);
    TFree* memory = free_;
    free_ = memory->next;
    --free_count_;
    return memory;
  }
  static void operator delete(void* memory, std::size_t size) {
    if (size != sizeof(T) || free_count_ == kMaxFree) {
      ::operator delete(memory);
      return;
    }
    free_ = new (memory) TFree{free_};
    ++free_count_;
  }

 private:
  struct TFree {
    TFree* next;
  };
  // Enough for blocks nested this deep; beyond, the memory goes back to the heap.
  static constexpr int kMaxFree = 64;

  static inline thread_local TFree* free_ = nullptr;
  static inline thread_local int free_count_ = 0;
};

}  // namespace tav
