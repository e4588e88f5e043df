#include "comm/ports/port_reopener.h"

#include <exception>
#include <utility>

#include "comm/ports/comm_port.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"

namespace tav {

TPortReopener::TPortReopener(TKxScheduler& scheduler, TThreadManager& thread_manager,
                             TCommPort& port, int32_t interval_ms,
                             std::function<void()> line_lost, std::function<void()> before_open)
    : port_(port),
      thread_manager_(thread_manager),
      interval_ms_(interval_ms),
      line_lost_(std::move(line_lost)),
      before_open_(std::move(before_open)),
      task_(scheduler, "PortReopener") {
  port_.OnLineGone = [this] { gone_.SetSignal(true); };
  task_.OnExecute = [this](TKxTask& task) { Step(task); };
  task_.Start();
}

void TPortReopener::Step(TKxTask& task) {
  if (!gone_.State()) {
    task.WaitFor(gone_, KxInfinite);
    return;
  }
  if (port_.IsOpen()) {
    DebugWarning(port_.LineName() + ": the line is gone; the port opens again once it is back");
    try {
      port_.ClosePort();
    } catch (const Exception&) {
      // A line that is gone cannot take its old settings back; it is closed all the same.
    }
    if (line_lost_) line_lost_();
  }
  // Cleared before the opening: a report of the new line is not missed.
  gone_.SetSignal(false);
  try {
    if (before_open_) before_open_();
    port_.OpenPort(thread_manager_);
    DebugInfo(port_.LineName() + ": opened again");
    task.WaitFor(gone_, KxInfinite);
  } catch (const std::exception&) {
    gone_.SetSignal(true);
    task.Sleep(interval_ms_);
  }
}

}  // namespace tav
