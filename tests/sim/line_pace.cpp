/*
 * Sleeps until a deadline counted from begin_: 6 bytes at 9600 baud end 6250 us after it.
 */
#include "tests/sim/line_pace.h"

#include <thread>

namespace tav::sim {

void LinePace::WaitToReply(size_t request_bytes, size_t reply_bytes) const {
  if (baud_ <= 0) return;
  const auto bits = static_cast<int64_t>((request_bytes + reply_bytes) * 10);
  std::this_thread::sleep_until(begin_ + std::chrono::microseconds(bits * 1000000 / baud_));
}

}  // namespace tav::sim
