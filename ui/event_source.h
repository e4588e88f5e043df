#pragma once

namespace tav {

// What a GUI back end adds to the application's message loop: its window events.
class TEventSource {
 public:
  virtual ~TEventSource() = default;
  virtual bool ProcessEvents() = 0;  // handles the pending events, if any; true when some were
  // Waits until an event arrives or WakeUp is called; timeout_ms < 0 waits without end.
  virtual void WaitForEvents(int timeout_ms) = 0;
  virtual void WakeUp() = 0;  // any thread; a wake before the wait ends the next wait at once
};

}  // namespace tav
