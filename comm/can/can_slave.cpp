#include "comm/can/can_slave.h"

#include "comm/ports/port_driver.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"

namespace tav {

namespace {
constexpr uint8_t kDeliveryPriority = 3;
}

TCANSlave::TCANSlave(uint8_t node, TPortDriver& driver, TKxScheduler& scheduler)
    : node_(node), driver_(driver), task_(scheduler, "CANSlave.Create") {
  task_.SetPriority(kDeliveryPriority);
  task_.OnExecute = [this](TKxTask& task) { Step(task); };
  task_.Start();
}

void TCANSlave::Deliver(const std::string& telegram) {
  TKxMessage* message = KxGetMessage();
  message->SetText(telegram);
  queue_.PutMessage(message);
}

void TCANSlave::Step(TKxTask& task) {
  if (TKxMessage* message = queue_.GetMessage()) {
    const std::string telegram = message->GetText();
    KxFreeMessage(message);
    driver_.DoReceive(node_, telegram);
  }
  task.WaitFor(queue_, KxInfinite);
}

}  // namespace tav
