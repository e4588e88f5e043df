#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace tav {

// Memory for objects of one size: a freed block is kept on a list of its thread and handed out
// again before the heap is asked, so that values a loop makes and drops at every pass (numbers)
// cost no heap call. A class takes it through its operator new and delete; a block of another
// size (a derived class) goes to the heap. Under AddressSanitizer every block goes to the heap,
// so that a use after free is still caught.
template <size_t Size>
class TRecycledMemory {
 public:
  static void* Allocate(size_t size) {
    TList& list = list_;
    if (size != Size || !list.head) return ::operator new(size);
    TNode* const node = list.head;
    list.head = node->next;
    --list.count;
    return node;
  }

  static void Free(void* memory, size_t size) noexcept {
    TList& list = list_;
    if (size != Size || list.count == kKept || kAddressSanitizer) {
      ::operator delete(memory);  // unsized: clang offers the sized one only on request
      return;
    }
    list.head = new (memory) TNode{list.head};
    ++list.count;
  }

 private:
  static_assert(Size >= sizeof(void*));
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
  static constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
  static constexpr bool kAddressSanitizer = false;
#endif
  // Enough for the values of a few nested loops; more go back to the heap.
  static constexpr int kKept = 256;

  struct TNode {
    TNode* next;
  };
  struct TList {
    TNode* head = nullptr;
    int count = 0;
    ~TList() {
      while (head) ::operator delete(std::exchange(head, head->next));
    }
  };

  static inline thread_local TList list_;
};

}  // namespace tav
