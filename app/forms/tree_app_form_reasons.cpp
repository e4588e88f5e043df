// Why an entry of the device tree window cannot be chosen now: the hint of a disabled entry.
#include <string>

#include "app/forms/tree_app_form.h"
#include "comm/client/vesk_link_requests.h"
#include "data/modules/module_service.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/status/status_service.h"

namespace tav {

// Two conditions must hold: the device carries a service of that name, and the module service
// reports it as available. Without a module service the answer is false for whatever name is
// asked.
bool TTreeAppForm::ServiceAvailable(const std::string& name) const {
  const auto* modules = dynamic_cast<const TModuleService*>(Service("ModuleService"));
  return HasService(name) && modules && modules->IsServiceAvailable(name, true);
}

// An empty string means that nothing stands in the way. The other reason methods follow the same
// convention, so they can ask this one first and pass on its text when it is not empty.
std::string TTreeAppForm::NoDriveReason() const {
  if (Connected()) return "";
  return devices_.GetDeviceCount() == 0 ? "no drive is logged in"
                                        : "no drive is chosen in the tree";
}

// Online() is asked before the device type, so the later texts apply only while it says no. A
// missing device, or one whose type is dtOnline although Online() is false, ends at the last text.
std::string TTreeAppForm::NotOnlineReason() const {
  if (std::string why = NoDriveReason(); !why.empty()) return why;
  if (Online()) return "";
  const TDevice* device = CurrentDevice();
  if (device && device->DeviceType() == dtConnectionLost) return DriveLostText();
  if (device && device->DeviceType() != dtOnline) return "the drive is opened offline";
  return "the drive does not report itself online";
}

// Milder than NotOnlineReason: a drive opened offline gives an empty reason here, and only
// dtConnectionLost is refused.
std::string TTreeAppForm::ConnectionLostReason() const {
  if (std::string why = NoDriveReason(); !why.empty()) return why;
  const TDevice* device = CurrentDevice();
  return device && device->DeviceType() == dtConnectionLost ? DriveLostText() : "";
}

std::string TTreeAppForm::GuestReason() const {
  return UserLevel() == kGuestLevel ? "not at the GUEST level" : "";
}

std::string TTreeAppForm::ServiceReason(const std::string& name) const {
  if (std::string why = NoDriveReason(); !why.empty()) return why;
  const TDeviceService* service = Service(name);
  return service ? service->NotServingReason() : "the device has no such service";
}

// There is no check for a drive here, so with none chosen the caller gets this same text whenever
// ServiceAvailable says no.
std::string TTreeAppForm::UnavailableReason(const std::string& name) const {
  return ServiceAvailable(name) ? "" : "the service is not available on this drive";
}

std::string TTreeAppForm::ParametersReason() const {
  if (std::string why = NoDriveReason(); !why.empty()) return why;
  return HasService("ParameterService") ? "" : "the device has no parameters";
}

// The firmware is asked last, once the reasons for parameters and user level have come back empty.
std::string TTreeAppForm::UpidListReason() const {
  if (std::string why = FirstReason(ParametersReason(), GuestReason()); !why.empty()) return why;
  return UpidListAvailable() ? "" : "the drive's firmware offers no UPID list";
}

}  // namespace tav
