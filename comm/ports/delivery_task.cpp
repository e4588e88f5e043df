/*
 * Passes telegrams between threads through a queue: Put wraps the text in a pooled message, and
 * the task's step takes one out, runs the handler and waits again.
 */
#include "comm/ports/delivery_task.h"

#include <utility>

#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"

namespace tav {

namespace {
constexpr uint8_t kDeliveryPriority = 3;
}

TDeliveryTask::TDeliveryTask(TKxScheduler& scheduler, const std::string& name, Handler deliver)
    : deliver_(std::move(deliver)), task_(scheduler, name) {
  task_.SetPriority(kDeliveryPriority);
  task_.OnExecute = [this](TKxTask& task) { Deliver(task); };
  task_.Start();
}

void TDeliveryTask::Put(const std::string& telegram) {
  TKxMessage* message = KxGetMessage();
  message->SetText(telegram);
  queue_.PutMessage(message);
}

void TDeliveryTask::Deliver(TKxTask& task) {
  if (TKxMessage* message = queue_.GetMessage()) {
    const std::string telegram = message->GetText();
    // The text is copied out first, so a handler that throws cannot keep the message from the
    // pool.
    KxFreeMessage(message);
    deliver_(telegram);
  }
  task.WaitFor(queue_, KxInfinite);
}

}  // namespace tav
