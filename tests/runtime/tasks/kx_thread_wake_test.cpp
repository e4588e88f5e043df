#include "runtime/tasks/kx_thread_wake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tav {
namespace {

TEST(ThreadWakeTest, AWakeAfterTheTicketEndsTheSleepAtOnce) {
  TKxThreadWake wake;
  const uint32_t ticket = wake.Ticket();
  wake.Wake();
  wake.Sleep(ticket);  // would never return if the wake were lost
  EXPECT_NE(wake.Ticket(), ticket);
}

// Whether the wake comes before the sleeper sleeps or while it sleeps, the sleep ends.
TEST(ThreadWakeTest, AWakeFromAnotherThreadEndsTheSleep) {
  TKxThreadWake wake;
  for (int round = 0; round < 200; ++round) {
    std::atomic<bool> ticket_taken{false};
    std::thread sleeper([&] {
      const uint32_t ticket = wake.Ticket();
      ticket_taken = true;
      while (wake.Ticket() == ticket) wake.Sleep(ticket);  // a spurious return sleeps again
    });
    while (!ticket_taken) std::this_thread::yield();
    wake.Wake();
    sleeper.join();
  }
}

}  // namespace
}  // namespace tav
