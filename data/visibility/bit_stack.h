#pragma once

#include <array>
#include <cstdint>

namespace tav {

// The stack on which visibility equations are evaluated: at most 31 bits.
class TBitStack {
 public:
  void Clear() { count_ = 0; }
  int32_t Count() const { return count_; }
  // A 32nd bit raises "TBitStack.Push: stack overflow".
  void Push(uint8_t bit);
  // An empty stack raises "TBitStack.Pop: stack underflow".
  uint8_t Pop();

 private:
  std::array<uint8_t, 32> slots_{};
  int32_t count_ = 0;
};

}  // namespace tav
