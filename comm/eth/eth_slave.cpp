#include "comm/eth/eth_slave.h"

#include "comm/eth/eth_driver.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"

namespace tav {

namespace {
constexpr uint8_t kDeliveryPriority = 3;
}

TETHSlave::TETHSlave(uint32_t address, TETHDriver& driver, TKxScheduler& scheduler)
    : address_(address), driver_(driver), task_(scheduler, "ETHSlave.Create") {
  task_.SetPriority(kDeliveryPriority);
  task_.OnExecute = [this](TKxTask& task) { Deliver(task); };
  task_.Start();
}

void TETHSlave::Put(const std::string& telegram) {
  TKxMessage* message = KxGetMessage();
  message->SetText(telegram);
  queue_.PutMessage(message);
}

void TETHSlave::Deliver(TKxTask& task) {
  if (TKxMessage* message = queue_.GetMessage()) {
    const std::string telegram = message->GetText();
    KxFreeMessage(message);
    // The place may have moved since the telegram came; an address released meanwhile has none.
    const int32_t place = driver_.IndexOfAddress(address_);
    if (place >= 0) driver_.DoReceive(static_cast<uint8_t>(place), telegram);
  }
  task.WaitFor(queue_, KxInfinite);
}

}  // namespace tav
