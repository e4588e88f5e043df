#pragma once

#include <memory>
#include <string>

#include "comm/client/vesk_interface_factory.h"

namespace tav {

class TDeviceManager;

// Creates Vesk interfaces on the connection ("VeskService") of a device of the device manager.
class TVeskInterfaceFactoryImplementation : public TVeskInterfaceFactory {
 public:
  explicit TVeskInterfaceFactoryImplementation(TDeviceManager& devices) : devices_(devices) {}

  // An unknown device or service raises the device manager's texts; a service of another class
  // "TVeskInterfaceFactory.CreateInterface: '<device>' has no Vesk connection".
  std::unique_ptr<TVeskInterface> CreateInterface(const std::string& device_name) override;

 private:
  TDeviceManager& devices_;
};

// Creates the factory for the device manager as VeskInterfaceFactory and registers it in the
// object registry as "VeskInterfaceFactory" (type "VeskInterfaceFactory", version 1, revision 0).
// The caller keeps it as long as the device manager lives.
std::unique_ptr<TVeskInterfaceFactory> RegisterVeskInterfaceFactory(TDeviceManager& devices);

}  // namespace tav
