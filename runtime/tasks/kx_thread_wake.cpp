#include "runtime/tasks/kx_thread_wake.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tav {

namespace {

long Futex(std::atomic<uint32_t>& word, int operation, uint32_t value) {
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
  return syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), operation | FUTEX_PRIVATE_FLAG,
                 value, nullptr, nullptr, 0);
}

}  // namespace

// The sleeper announces itself before the kernel compares the count with the ticket, and Wake
// counts before it looks for a sleeper: one of the two sees the other, so no wake is lost.
void TKxThreadWake::Sleep(uint32_t ticket) {
  sleeping_.store(true);
  Futex(wakes_, FUTEX_WAIT, ticket);  // returns at once when the count has moved on
  sleeping_.store(false);
}

void TKxThreadWake::Wake() {
  wakes_.fetch_add(1);
  if (sleeping_.load()) Futex(wakes_, FUTEX_WAKE, 1);
}

}  // namespace tav
