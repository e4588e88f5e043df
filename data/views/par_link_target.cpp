/*
 * Turns the device UPID held in an integer parameter into display text: the name of what it points
 * to, or a value converted to the target's unit. Both lookups ask the service's parameters first
 * and the device's variables second. The name path checks the user's read rights, the scale path
 * does not. For scales, the found target passes from FindScaleTarget to ScaleTargetText, which
 * yields an empty text without a scaled target.
 */
#include "data/views/par_link_target.h"

#include "data/parameters/parameter_service.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "data/units/device_unit.h"
#include "data/variables/dir_item.h"
#include "data/variables/types/int_var_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"

namespace tav {

namespace {

constexpr uint16_t kRAMWritable = 0x02;  // AddrUsage: the drive takes the value in RAM

// Returns nullptr when the device has no variable service or the service is of another type, so
// callers test the result before a lookup.
TVariableService* VariablesOf(const TParameterService& service) {
  const TDevice& device = service.Device();
  if (!device.HasService("VariableService")) return nullptr;
  return dynamic_cast<TVariableService*>(&device.GetService("VariableService"));
}

// The variable's read bits of the user access mask: USER 0x01, SERVICE 0x04, DEVELOPER 0x10.
bool CanReadVariable(const TVarItem& variable, uint8_t access_mask) {
  // Variable and section may pass on different bits: with mask 0x05, a variable of 0x01 in a
  // section of 0x04 is readable.
  const uint8_t mask = access_mask & 0x15;
  return (variable.Permission() & mask) != 0 && (variable.Section().Permission() & mask) != 0;
}

std::string NamedTarget(const std::string& name, bool ram_write, uint16_t addr_usage) {
  const std::string text = "(" + name + ")";
  return ram_write && (addr_usage & kRAMWritable) == 0 ? "=> Not writable! " + text : text;
}

}  // namespace

std::string ParLinkText(const TGenericIntParameter& parameter, uint8_t access_mask) {
  const int64_t value = parameter.GetRawValue();
  if (value == 0) return "";
  // The low 32 bits are the UPID, so 4294967295 and -1 both look up UPID -1.
  const auto device_upid = static_cast<int32_t>(value & 0xFFFFFFFF);
  const TParameterService& service = parameter.Service();
  const bool ram_write = parameter.RAMWriteUPID();
  if (const TParameter* target = service.GetParameterByDeviceUPID(device_upid);
      target && target->CanRead(access_mask)) {
    return NamedTarget(target->Caption(), ram_write, target->AddrUsage());
  }
  if (const TVariableService* variables = VariablesOf(service)) {
    const TVarItem* variable = variables->FindVarItemByUPID(device_upid);
    if (variable && CanReadVariable(*variable, access_mask)) {
      return NamedTarget(variable->Name(), ram_write, variable->AddrUsage());
    }
  }
  // A target the user may not read ends here as well, with the same text as a missing one.
  return "=> unknown!";
}

TParScaleTarget FindParScaleTarget(const TGenericIntParameter& parameter) {
  if (!parameter.ScaleFromUPID()) return {};
  return FindScaleTarget(parameter.Service(), parameter.ScaleUPID());
}

TParScaleTarget FindScaleTarget(const TParameterService& service, int32_t link_upid) {
  const auto* link = dynamic_cast<const TGenericIntParameter*>(service.GetParameter(link_upid));
  // An invalid link, or one whose value is not a UPID, is not followed.
  if (!link || !link->ValueIsUPID() || !link->IsValid()) return {};
  const auto device_upid = static_cast<int32_t>(link->GetRawValue() & 0xFFFFFFFF);
  if (const auto* target =
          dynamic_cast<const TGenericIntParameter*>(service.GetParameterByDeviceUPID(device_upid))) {
    // An integer parameter ends the search even when it is not shown scaled; the variables are
    // then not asked. The unit is borrowed from the target, not copied.
    return {&target->Unit(), target->GetDisplayMode() == "SCALED"};
  }
  if (const TVariableService* variables = VariablesOf(service)) {
    const auto* variable =
        dynamic_cast<const TIntVarItem*>(variables->FindVarItemByUPID(device_upid));
    if (variable && variable->GetDeviceUnit()) {
      return {variable->GetDeviceUnit(), variable->DisplayMode() == "SCALED"};
    }
  }
  return {};
}

std::string ScaleTargetText(const TParScaleTarget& target, TUnitSystem system, int64_t raw) {
  if (!target.Unit || !target.Scaled) return "";
  const std::string caption = target.Unit->GetCaption(system);
  // A text of 12.5 with caption mm gives " (= 12.5 mm)", without a caption " (= 12.5)"; the
  // leading blank lets it follow a value directly.
  return " (= " + target.Unit->RawToText(system, raw) + (caption.empty() ? "" : " " + caption) +
         ")";
}

std::string ParLinkScaleText(const TGenericIntParameter& parameter, TUnitSystem system) {
  return ScaleTargetText(FindParScaleTarget(parameter), system, parameter.GetRawValue());
}

}  // namespace tav
