#pragma once

#include <cstdint>
#include <span>

#include "data/units/unit_info.h"
#include "device/services/service_client.h"
#include "scripting/native/script_class_of.h"

namespace tav {

class TDeviceManager;
class TDeviceUnit;
class TUnitService;

// The native object of "UnitService": reads a drive's measurement units by UUID from the
// device's unit service, to which its client connects and never asks for a turn. A service that
// goes leaves the object not connected.
class TUnitScriptObject {
 public:
  explicit TUnitScriptObject(const TScriptSystemSource& system);
  TUnitScriptObject(const TUnitScriptObject&) = delete;
  TUnitScriptObject& operator=(const TUnitScriptObject&) = delete;

  static std::span<const TScriptMethod<TUnitScriptObject>> Methods();

  void Connect(TContextInterfaceImplementation& context);
  void Disconnect(TContextInterfaceImplementation& context);
  // The getters raise "UnitService: not connected" before Connect, "UnitService: unit %d not
  // found" for a UUID the drive has no unit of.
  void GetOffset(TContextInterfaceImplementation& context);  // unit system name, UUID
  void GetScale(TContextInterfaceImplementation& context);
  void GetCaption(TContextInterfaceImplementation& context);
  // "GetBaseUnit" and "GetSize": the unit of the UUID is looked up, and nothing pushed.
  void LookUpUnit(TContextInterfaceImplementation& context);

 private:
  const TDeviceUnit& PopUnit(TContextInterfaceImplementation& context) const;
  // Unit system name and UUID: how the unit shows in that system.
  TUnitInfo PopUnitInfo(TContextInterfaceImplementation& context) const;

  TDeviceManager& devices_;
  TUnitService* service_ = nullptr;
  TServiceClient client_;
};

using TUnitScriptClass = TScriptClassOf<TUnitScriptObject>;

}  // namespace tav
