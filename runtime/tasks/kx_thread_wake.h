#pragma once

#include <atomic>
#include <cstdint>

namespace tav {

// Lets one thread sleep until another wakes it, with a call to the kernel on either side only
// while the thread really sleeps. A condition variable costs a further call on every wake-up: the
// woken thread takes the mutex back as if others waited for it, and its next unlock wakes nobody.
// The sleeper takes a ticket before it tests what it waits for, and sleeps on the ticket when
// that is not there yet: a wake after the ticket ends the sleep at once.
class TKxThreadWake {
 public:
  uint32_t Ticket() const { return wakes_.load(); }
  // Returns once Wake has been called since the ticket was taken, or spuriously.
  void Sleep(uint32_t ticket);
  void Wake();  // any thread

 private:
  std::atomic<uint32_t> wakes_{0};
  std::atomic<bool> sleeping_{false};  // lets Wake skip the kernel while nobody sleeps
};

}  // namespace tav
