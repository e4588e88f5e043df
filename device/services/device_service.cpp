/*
 * Gives a device's service its caption and property list from the configuration, its status with
 * the reason for a failure, and access checks against the device's user level. Status changes go
 * to the OnStatusChange callback, whereas listeners are told by a separate call to
 * NotifyListeners. The destructor tells the remaining watches that the service is gone.
 */
#include "device/services/device_service.h"

#include <algorithm>
#include <iterator>

#include "device/devices/device.h"
#include "device/properties/help_texts.h"
#include "device/properties/string_property.h"
#include "device/services/service_watch.h"
#include "runtime/text/format.h"

namespace tav {

TDeviceService::TDeviceService(TDevice& device, TSLNamedCollection& config)
    : device_(device),
      caption_(config.Exists("Caption") ? config.GetString("Caption") : ""),
      config_(&config) {
  properties_.Title = "Service";
  auto& name = properties_.AddProperty<TStringProperty>("Name");
  name.ReadOnly = true;
  // With no writer the property also reports itself read-only, and SetValue on it raises the
  // access error.
  name.SetAccessors(0, nullptr, [](TPropertyObject& service, int32_t) {
    return dynamic_cast<TDeviceService&>(service).Caption();
  });
  AddHelpTexts(properties_, config);
}

TDeviceService::~TDeviceService() {
  // A watcher may free other watches of this service when told.
  while (!watches_.empty()) {
    TServiceWatch* watch = watches_.back();
    // Removed before it is told, so the loop goes on correctly whatever its handler does to the
    // other watches.
    watches_.pop_back();
    watch->ServiceGone();
  }
}

void TDeviceService::ChangeToOffline(bool&) {}

void TDeviceService::SetServiceStatus(TServiceStatus status) {
  status_ = status;
  // A reason belongs to the error status alone and is dropped before the callback runs.
  if (status != ssError) failure_.clear();
  if (OnStatusChange) OnStatusChange(*this);
}

void TDeviceService::FailService(const std::string& reason) {
  // Stored first, so that the status callback already finds the reason.
  failure_ = reason;
  SetServiceStatus(ssError);
}

std::string TDeviceService::NotServingReason() const {
  switch (status_) {
    case ssStarted:
      return "";
    case ssStarting:
      return "the service is still starting";
    case ssError:
      return failure_.empty() ? "the service could not be started" : failure_;
    case ssNotAvailable:
      return "the service is not available on this drive";
    default:
      return "the service is stopped";
  }
}

std::string TDeviceService::GetServiceVar(const std::string& name) const {
  std::string value;
  // Asked first, so its answers take precedence over the names below.
  if (DoGetServiceVar(name, value)) return value;
  if (SameText(name, "ServiceStatus")) {
    static const char* const kStatusTexts[] = {"Stopped", "Starting", "Started", "Stopping",
                                               "Error"};
    // The status value is the index, so the texts must stay in the order of TServiceStatus; a
    // value past the table gives "Unknown".
    return status_ < std::size(kStatusTexts) ? kStatusTexts[status_] : "Unknown";
  }
  if (SameText(name, "ServiceName")) return name_;
  if (SameText(name, "DeviceName")) return device_.Name();
  return "";
}

bool TDeviceService::DoGetServiceVar(const std::string&, std::string&) const { return false; }

bool TDeviceService::CanRead() const { return device_.GetUserLevel() >= read_level_; }

bool TDeviceService::CanWrite() const { return device_.GetUserLevel() >= write_level_; }

int32_t TDeviceService::AddListener(TListener listener) {
  subscribers_.push_back({next_subscriber_id_, std::move(listener)});
  // Ids count upward, so a removed listener's id does not pass to a later one.
  return next_subscriber_id_++;
}

void TDeviceService::RemoveListener(int32_t id) {
  std::erase_if(subscribers_, [id](const TSubscriber& s) { return s.id == id; });
}

void TDeviceService::NotifyListeners() {
  // A listener may add or remove listeners: those present when called and still there are told.
  std::vector<int32_t> ids;
  for (const TSubscriber& subscriber : subscribers_) ids.push_back(subscriber.id);
  for (const int32_t id : ids) {
    const auto found = std::find_if(subscribers_.begin(), subscribers_.end(),
                                    [id](const TSubscriber& s) { return s.id == id; });
    // Calls a copy, because the listener may remove itself or make the vector move its elements
    // while it runs.
    if (found != subscribers_.end()) TListener(found->listener)(*this);
  }
}

}  // namespace tav
