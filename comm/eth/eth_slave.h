#pragma once

#include <cstdint>
#include <string>

#include "comm/ports/delivery_task.h"

namespace tav {

class TETHDriver;
class TKxScheduler;

// Delivers the telegrams of one claimed drive address: the listener thread puts them, the task
// "ETHSlave.Create" hands them to the driver's channel at the address's place of the moment.
class TETHSlave {
 public:
  TETHSlave(uint32_t address, TETHDriver& driver, TKxScheduler& scheduler);

  void Put(const std::string& telegram) { delivery_.Put(telegram); }  // any thread

 private:
  void Deliver(const std::string& telegram);

  const uint32_t address_;
  TETHDriver& driver_;
  TDeliveryTask delivery_;
};

}  // namespace tav
