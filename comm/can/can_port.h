#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "comm/can/can_adapter.h"

namespace tav {

class TThreadClient;
class TThreadManager;

// An adapter's interrupt event as a client of a port thread: when the adapter sets the event,
// OnEvent runs on the port thread, inside the port's lock.
class TCANPort {
 public:
  explicit TCANPort(std::string name = "CAN1");
  ~TCANPort();  // detaches
  TCANPort(const TCANPort&) = delete;
  TCANPort& operator=(const TCANPort&) = delete;

  void Attach(TThreadManager& thread_manager);  // nothing when attached
  // Returns once OnEvent will not run again; setting the event afterwards does nothing.
  void Detach();
  bool IsAttached() const { return client_ != nullptr; }
  // What the adapter is given as its interrupt event.
  const std::shared_ptr<TCanInterruptEvent>& GetEventHandle() const { return event_; }
  // Held while OnEvent runs.
  std::mutex& Lock() { return lock_; }
  const std::string& Name() const { return name_; }

  std::function<void()> OnEvent;  // set while detached

 private:
  void HandleEvent();

  const std::string name_;
  TThreadClient* client_ = nullptr;
  const std::shared_ptr<TCanInterruptEvent> event_ = std::make_shared<TCanInterruptEvent>();
  std::mutex lock_;
};

}  // namespace tav
