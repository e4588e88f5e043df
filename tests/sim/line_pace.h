#pragma once

#include <chrono>
#include <cstddef>

namespace tav::sim {

// Paces the replies of a simulated serial line at its baud rate, which a pseudo-terminal
// ignores: a reply goes out once the request's and the reply's bytes, ten bits each, would have
// crossed the line since the request's first byte came. Without a baud rate it never waits.
class LinePace {
 public:
  explicit LinePace(int baud = 0) : baud_(baud) {}

  void SetBaud(int baud) { baud_ = baud; }
  // The first byte of a request has come.
  void RequestBegins() { begin_ = std::chrono::steady_clock::now(); }
  // Sleeps until the reply may go out.
  void WaitToReply(size_t request_bytes, size_t reply_bytes) const;

 private:
  int baud_;
  std::chrono::steady_clock::time_point begin_;
};

}  // namespace tav::sim
