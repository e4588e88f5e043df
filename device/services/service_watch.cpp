/*
 * Links a watch and its service both ways, so that whichever is freed first is dropped by the
 * other.
 */
#include "device/services/service_watch.h"

#include <algorithm>
#include <utility>

#include "device/services/device_service.h"

namespace tav {

TServiceWatch::TServiceWatch(TDeviceService& service, std::function<void()> gone)
    : service_(&service), gone_(std::move(gone)) {
  service.watches_.push_back(this);
}

TServiceWatch::~TServiceWatch() {
  if (service_) std::erase(service_->watches_, this);
}

void TServiceWatch::ServiceGone() {
  // Cleared before the call, so the handler already sees a null service and the destructor leaves
  // the freed service's list alone.
  service_ = nullptr;
  if (gone_) gone_();
}

}  // namespace tav
