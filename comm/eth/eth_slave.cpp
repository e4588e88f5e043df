#include "comm/eth/eth_slave.h"

#include "comm/eth/eth_driver.h"

namespace tav {

TETHSlave::TETHSlave(uint32_t address, TETHDriver& driver, TKxScheduler& scheduler)
    : address_(address),
      driver_(driver),
      delivery_(scheduler, "ETHSlave.Create",
                [this](const std::string& telegram) { Deliver(telegram); }) {}

void TETHSlave::Deliver(const std::string& telegram) {
  // The place may have moved since the telegram came; an address released meanwhile has none.
  const int32_t place = driver_.IndexOfAddress(address_);
  if (place >= 0) driver_.DoReceive(static_cast<uint8_t>(place), telegram);
}

}  // namespace tav
