/*
 * Finds a device's connection by the device's name and wraps it in a new Vesk interface. The
 * registration publishes one factory in two places, the object registry if there is one and a
 * global pointer.
 */
#include "device/vesk/vesk_interface_factory_implementation.h"

#include "comm/client/vesk_interface_implementation.h"
#include "device/devices/device_manager.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/exception.h"
#include "runtime/objects/object_registry_manager.h"
#include "runtime/text/format.h"

namespace tav {

std::unique_ptr<TVeskInterface> TVeskInterfaceFactoryImplementation::CreateInterface(
    const std::string& device_name) {
  auto* connection =
      dynamic_cast<TBasicVeskService*>(&devices_.GetDeviceService(device_name, "VeskService"));
  if (!connection) {
    throw Exception(Format("TVeskInterfaceFactory.CreateInterface: '%s' has no Vesk connection",
                           device_name));
  }
  return std::make_unique<TVeskInterfaceImplementation>(*connection);
}

std::unique_ptr<TVeskInterfaceFactory> RegisterVeskInterfaceFactory(TDeviceManager& devices) {
  auto factory = std::make_unique<TVeskInterfaceFactoryImplementation>(devices);
  if (ObjectRegistry) {
    ObjectRegistry->RegisterObject(factory.get(), "VeskInterfaceFactory", "VeskInterfaceFactory",
                                   1, 0);
  }
  // A plain pointer that owns nothing: the caller holds the factory by the returned unique_ptr,
  // and the pointer is of use just as long as that lives.
  VeskInterfaceFactory = factory.get();
  return factory;
}

}  // namespace tav
