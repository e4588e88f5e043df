/*
 * Holds the adapter factory and forwards adapter events to a port's thread client.
 */
#include "comm/can/can_adapter.h"

#include "runtime/tasks/thread_manager.h"

namespace tav {

namespace {

std::mutex factory_lock;
TCanAdapterFactory installed_factory;

}  // namespace

void TCanInterruptEvent::Set() {
  std::lock_guard guard(lock_);
  if (client_) client_->SetEvent();
}

void TCanInterruptEvent::Attach(TThreadClient* client) {
  // Waits out a running Set: once Attach returns, the former client is not signalled again.
  std::lock_guard guard(lock_);
  client_ = client;
}

void SetCanAdapterFactory(TCanAdapterFactory factory) {
  std::lock_guard guard(factory_lock);
  installed_factory = std::move(factory);
}

std::unique_ptr<TCanAdapter> NewCanAdapter() {
  TCanAdapterFactory factory;
  {
    std::lock_guard guard(factory_lock);
    // Copied out so that the factory runs without the lock held.
    factory = installed_factory;
  }
  return factory ? factory() : nullptr;
}

}  // namespace tav
