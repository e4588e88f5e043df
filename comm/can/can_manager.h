#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comm/can/can_com_drv.h"
#include "runtime/tasks/thread_manager.h"

namespace tav {

class TCANDriver;

// A CAN interface the user can choose.
struct TCANInterface {
  std::string Name;
  bool Available = true;
};

// Where the user interface finds the CAN port driver, the bit rates and the interfaces; makes
// the scripts' CAN drivers, which wait on a port thread of the manager's own.
class TCANManager {
 public:
  TCANManager();

  void SetDriver(TCANDriver* driver) { driver_ = driver; }
  TCANDriver* Driver() const { return driver_; }

  int32_t GetBaudRateCount() const;
  std::string GetBaudRateName(int32_t index) const;  // empty outside the table
  int32_t GetInterfaceCount() const { return static_cast<int32_t>(interfaces_.size()); }
  std::string GetInterfaceName(int32_t index) const;  // empty outside the list

  // Raises when no back end is installed.
  std::unique_ptr<TCANComDrv> CreateComDriver();

 private:
  TThreadManager thread_manager_;
  TCANDriver* driver_ = nullptr;
  std::vector<TCANInterface> interfaces_;
};

}  // namespace tav
