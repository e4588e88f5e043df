/*
 * Adds device naming to the shared text value: TTextParameter calls TextTaken after a successful
 * read or write, just before the text becomes current.
 */
#include "data/parameters/types/string_parameter.h"

#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"

namespace tav {

TStringParameter::TStringParameter(TParameterService& service,
                                   const TSLNamedCollection& definition)
    : TTextParameter(service, definition) {
  SetTypeName(TypeWord());
  AddTextProperty("Name", 1);
  AddTextProperty("UPID", 2);
}

void TStringParameter::TextTaken(const std::string& text) {
  // Parameters with any other UPID leave the device's name alone.
  if (UPID() != kDeviceNameUPID) return;
  TDevice& device = Service().Device();
  device.Manager().ChangeDeviceName(device.Name(), text);
}

}  // namespace tav
