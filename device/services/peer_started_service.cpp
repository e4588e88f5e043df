/*
 * Runs start-up as one search for peer services, then repeated start steps, told apart by the
 * status.
 */
#include "device/services/peer_started_service.h"

#include "device/devices/device.h"

namespace tav {

void TPeerStartedService::Startup(bool& busy) {
  if (GetServiceStatus() == ssStopped) {
    if (!FindServices()) {
      SetServiceStatus(ssError);
      return;
    }
    SetServiceStatus(ssStarting);
  }
  // The call that found the peers falls through to here, so it already runs the first step.
  if (GetServiceStatus() == ssStarting) StartStep(busy);
}

TDeviceService* TPeerStartedService::FindPeerService(const char* name) const {
  return Device().HasService(name) ? &Device().GetService(name) : nullptr;
}

}  // namespace tav
