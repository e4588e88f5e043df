/*
 * Tells from a device's type and its "VeskService" whether its connection is lost; a device
 * without that service, or with one of another class, has no line that could be gone.
 */
#include "device/vesk/connection_lost.h"

#include "comm/client/vesk_connection.h"
#include "device/devices/device.h"

namespace tav {

bool LineGone(const TDevice& device) {
  const auto* connection = device.HasService("VeskService")
                               ? dynamic_cast<const TVeskConnection*>(
                                     &device.GetService("VeskService"))
                               : nullptr;
  return connection && connection->LineGone();
}

bool ConnectionLost(const TDevice& device) {
  return device.DeviceType() == dtConnectionLost || LineGone(device);
}

}  // namespace tav
