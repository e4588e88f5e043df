#pragma once

#include <cstdint>
#include <functional>

#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TCommPort;
class TKxScheduler;
class TThreadManager;

// How long a port whose line is gone waits between two tries to open its device again.
constexpr int32_t kPortReopenInterval = 1000;

// Opens a serial port again whose line went away (a USB adapter pulled, the far end of a
// pseudo-terminal closed): closes the dead line at once, which lets the device come back under its
// name, then opens the port by its mapped path every interval until it opens. Meanwhile sends fail
// as on a closed port. The task runs on the scheduler of the driver's sends, so that no send meets
// the port half reopened; the port reports its line gone from whichever thread found it.
class TPortReopener {
 public:
  // Takes the port's OnLineGone: the port must be closed, now and when the reopener is freed.
  // Once the dead line is closed, line_lost tells the driver, on the scheduler, so that what
  // waits for that line ends. Before each try, while the port is closed, before_open may reset
  // what the receiver kept of the old line.
  TPortReopener(TKxScheduler& scheduler, TThreadManager& thread_manager, TCommPort& port,
                int32_t interval_ms, std::function<void()> line_lost,
                std::function<void()> before_open = nullptr);
  TPortReopener(const TPortReopener&) = delete;
  TPortReopener& operator=(const TPortReopener&) = delete;

 private:
  void Step(TKxTask& task);

  TCommPort& port_;
  TThreadManager& thread_manager_;
  const int32_t interval_ms_;
  const std::function<void()> line_lost_;
  const std::function<void()> before_open_;
  TKxSignal gone_;
  TKxTask task_;  // last: its step uses the members above
};

}  // namespace tav
