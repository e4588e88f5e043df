/*
 * Gives a script the offset, scale and caption of a device's units. Connect finds the unit service
 * by device name and keeps a plain pointer to it, which is cleared on Disconnect and when the
 * provider goes. Each getter goes through PopUnit, which checks that pointer, pops the UUID and
 * finds the unit, so no call waits or keeps state between getters.
 */
#include "scripting/services/unit_script_object.h"

#include <array>
#include <string>

#include "data/units/device_unit.h"
#include "data/units/unit_service.h"
#include "data/units/unit_system.h"
#include "device/devices/device_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"
#include "scripting/native/script_arguments.h"

namespace tav {

namespace {

using TObject = TUnitScriptObject;

// GetBaseUnit and GetSize share LookUpUnit.
constexpr std::array<TScriptMethod<TObject>, 14> kMethods = {{
    {"Connect", &TObject::Connect},
    {"Disconnect", &TObject::Disconnect},
    {"GetOffset", &TObject::GetOffset},
    {"GetScale", &TObject::GetScale},
    {"GetBaseUnit", &TObject::LookUpUnit},
    {"GetCaption", &TObject::GetCaption},
    {"SetOffset", nullptr},
    {"SetScale", nullptr},
    {"SetBaseUnit", nullptr},
    {"SetCaption", nullptr},
    {"AssignUnit", nullptr},
    {"ValueToData", nullptr},
    {"DataToValue", nullptr},
    {"GetSize", &TObject::LookUpUnit},
}};

}  // namespace

TUnitScriptObject::TUnitScriptObject(const TScriptSystemSource& system)
    : devices_(RequireScriptSystem(system).DeviceManager()) {
  // service_ is not owned, so it must be cleared here; PopUnit would otherwise use a service that
  // no longer exists.
  client_.OnProviderGone = [this](TServiceClient&) { service_ = nullptr; };
}

std::span<const TScriptMethod<TObject>> TUnitScriptObject::Methods() { return kMethods; }

void TUnitScriptObject::Connect(TContextInterfaceImplementation& context) {
  const std::string device = context.PopString();
  // The old service is left before the new one is looked up, so a Connect that raises leaves the
  // object not connected.
  client_.Disconnect();
  service_ = nullptr;
  // The cast to a pointer gives null for a service of another type, which becomes an error naming
  // the device.
  auto* service = dynamic_cast<TUnitService*>(&devices_.GetDeviceService(device, "UnitService"));
  if (!service)
    throw Exception(Format("UnitService.Connect: device '%s' has no unit service", device));
  client_.Connect(service->Provider());
  service_ = service;
}

void TUnitScriptObject::Disconnect(TContextInterfaceImplementation&) {
  client_.Disconnect();
  service_ = nullptr;
}

const TDeviceUnit& TUnitScriptObject::PopUnit(TContextInterfaceImplementation& context) const {
  // Tested before the pop, so without a connection the call raises with its arguments still on the
  // stack.
  if (!service_) throw Exception("UnitService: not connected");
  const int32_t uuid = PopInt32(context);
  const TDeviceUnit* unit = service_->GetUnit(uuid);
  if (!unit) throw Exception(Format("UnitService: unit %d not found", uuid));
  return *unit;
}

TUnitInfo TUnitScriptObject::PopUnitInfo(TContextInterfaceImplementation& context) const {
  // The UUID is on top and the unit system name below it, so the unit is popped in a statement of
  // its own, before the name.
  const TDeviceUnit& unit = PopUnit(context);
  return unit.GetUnitInfo(StrToUnitSystem(context.PopString()));
}

void TUnitScriptObject::GetOffset(TContextInterfaceImplementation& context) {
  context.PushReal(PopUnitInfo(context).Offset);
}

void TUnitScriptObject::GetScale(TContextInterfaceImplementation& context) {
  context.PushReal(PopUnitInfo(context).Scale);
}

void TUnitScriptObject::GetCaption(TContextInterfaceImplementation& context) {
  context.PushString(PopUnit(context).UnitName());
}

// Pushes no result, but still raises when not connected or when the UUID has no unit.
void TUnitScriptObject::LookUpUnit(TContextInterfaceImplementation& context) { PopUnit(context); }

}  // namespace tav
