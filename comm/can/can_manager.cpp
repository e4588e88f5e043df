/*
 * Answers index lookups in the bit rate table and the interface list, and makes script drivers on
 * its own thread manager.
 */
#include "comm/can/can_manager.h"

#include "comm/can/can_bit_rates.h"

namespace tav {

TCANManager::TCANManager() {
  for (const char* name : kCanInterfaceNames) interfaces_.push_back({name, true});
}

int32_t TCANManager::GetBaudRateCount() const { return static_cast<int32_t>(kCanBitRates.size()); }

std::string TCANManager::GetBaudRateName(int32_t index) const {
  if (index < 0 || index >= GetBaudRateCount()) return "";
  return kCanBitRates[static_cast<size_t>(index)].Name;
}

std::string TCANManager::GetInterfaceName(int32_t index) const {
  if (index < 0 || index >= GetInterfaceCount()) return "";
  return interfaces_[static_cast<size_t>(index)].Name;
}

// The caller owns the driver, which keeps a reference to thread_manager_ and so must not outlive
// this manager.
std::unique_ptr<TCANComDrv> TCANManager::CreateComDriver() {
  return std::make_unique<TCANComDrv>(&thread_manager_);
}

}  // namespace tav
