#pragma once

#include "device/services/device_service.h"

namespace tav {

// A device service that works with other services of its device. Its first start-up step finds
// them, and a missing one ends the start in Error; every later step goes to StartStep until the
// service is started or not available.
class TPeerStartedService : public TDeviceService {
 public:
  using TDeviceService::TDeviceService;

  void Startup(bool& busy) final;

 protected:
  // Keeps the services it needs; false, after logging which one is missing, fails the start.
  virtual bool FindServices() = 0;
  // Waits until the services it needs have started, then starts this one.
  virtual void StartStep(bool& busy) = 0;

  // The device's service of that name, null when there is none or it is of another class.
  template <class TService>
  TService* FindPeer(const char* name) const {
    return dynamic_cast<TService*>(FindPeerService(name));
  }

 private:
  TDeviceService* FindPeerService(const char* name) const;
};

}  // namespace tav
