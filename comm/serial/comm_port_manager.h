#pragma once

#include <memory>

#include "comm/serial/comm_driver.h"
#include "runtime/tasks/thread_manager.h"

namespace tav {

// Owns the port thread "CommPortManager" that the plain serial byte streams share, and creates
// them. Its drivers go before it does.
class TCommPortManager {
 public:
  TCommPortManager() = default;
  TCommPortManager(const TCommPortManager&) = delete;
  TCommPortManager& operator=(const TCommPortManager&) = delete;

  std::unique_ptr<TCommDriver> CreateCommDriver() {
    return std::make_unique<TCommDriver>(thread_manager_);
  }

 private:
  TThreadManager thread_manager_{"CommPortManager"};
};

// The program's serial port manager, nullptr until the start-up creates it.
extern TCommPortManager* CommPortManager;

}  // namespace tav
