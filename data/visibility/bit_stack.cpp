/*
 * Pushes and pops bits in a fixed array where count_ is the next free slot.
 */
#include "data/visibility/bit_stack.h"

#include "runtime/exception.h"

namespace tav {

void TBitStack::Push(uint8_t bit) {
  // At count_ 31, 31 + 1 >= 32 raises.
  if (count_ + 1 >= static_cast<int32_t>(slots_.size())) {
    throw Exception("TBitStack.Push: stack overflow");
  }
  slots_[static_cast<size_t>(count_++)] = bit;
}

uint8_t TBitStack::Pop() {
  if (count_ == 0) throw Exception("TBitStack.Pop: stack underflow");
  return slots_[static_cast<size_t>(--count_)];
}

}  // namespace tav
