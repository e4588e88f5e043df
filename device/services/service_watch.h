#pragma once

#include <functional>

namespace tav {

class TDeviceService;

// Tells whoever keeps a device service beyond a call (a script object bound to a drive's
// connection) that the service has been freed, by its device's logout or destruction: Gone is
// called once, from the service's destructor, and Service is nullptr from then on. A watch freed
// first stops watching. GUI thread only.
class TServiceWatch {
 public:
  TServiceWatch(TDeviceService& service, std::function<void()> gone);
  ~TServiceWatch();
  TServiceWatch(const TServiceWatch&) = delete;
  TServiceWatch& operator=(const TServiceWatch&) = delete;

  TDeviceService* Service() const { return service_; }

 private:
  friend class TDeviceService;

  void ServiceGone();

  TDeviceService* service_;
  std::function<void()> gone_;
};

}  // namespace tav
