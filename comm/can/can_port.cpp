/*
 * Links an adapter's event to a thread client that runs OnEvent under the port's lock.
 */
#include "comm/can/can_port.h"

#include "runtime/tasks/thread_manager.h"

namespace tav {

TCANPort::TCANPort(std::string name) : name_(std::move(name)) {}

TCANPort::~TCANPort() { Detach(); }

void TCANPort::Attach(TThreadManager& thread_manager) {
  if (client_) return;
  client_ = &thread_manager.NewThreadClient([this](TThreadClient&) { HandleEvent(); });
  event_->Attach(client_);
}

void TCANPort::Detach() {
  if (!client_) return;
  // The event lets go of the client before its release, so it never points to a released one.
  event_->Attach(nullptr);
  client_->Release();
  client_ = nullptr;
}

void TCANPort::HandleEvent() {
  std::lock_guard guard(lock_);
  if (OnEvent) OnEvent();
}

}  // namespace tav
