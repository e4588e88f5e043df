/*
 * Turns a raw integer into scaled, hexadecimal, decimal or binary text and reads from the record
 * its unit and its link to another parameter. The current number comes from GetRawValue, and
 * NumberText does the formatting, also for numbers such as limits that derived classes pass in.
 * Scaling relies on unit_, which the constructor always sets.
 */
#include "data/parameters/types/generic_int_parameter.h"

#include "comm/server/protocol_values.h"
#include "data/display/display_modes.h"
#include "data/parameters/parameter_service.h"
#include "data/units/device_unit.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

namespace {
// Shared by the parameters whose UUID has no unit; unit_ then points here, so it is never null.
const TDeviceUnit kUnscaled;
const char kScalePrefix[] = "UPIDSCALE:";
}  // namespace

TGenericIntParameter::TGenericIntParameter(TParameterService& service,
                                           const TSLNamedCollection& definition, int32_t width)
    : TParameter(service, definition),
      uuid_(static_cast<int32_t>(definition.GetInteger("UUID"))),
      width_(width) {
  const TDeviceUnit* unit = service.GetUnit(uuid_);
  unit_ = unit ? unit : &kUnscaled;
  if (!definition.Exists("AdditionalFunction")) return;
  const std::string function = definition.GetString("AdditionalFunction");
  ram_write_upid_ = SameText(function, "RAMWRITEUPID");
  // Both words make the value a UPID; "RAMWRITEUPID" sets ram_write_upid_ as well.
  value_is_upid_ = ram_write_upid_ || SameText(function, "UPID");
  scale_from_upid_ = UpperCase(function).starts_with(kScalePrefix);
  // sizeof counts the terminating zero, hence the 1: the prefix has 10 characters, and
  // "upidscale:123" leaves "123".
  if (scale_from_upid_) scale_upid_ = StrToInt(function.substr(sizeof kScalePrefix - 1));
}

TParameterValueText TGenericIntParameter::GetValueText(TUnitSystem system,
                                                       const std::string& mode) const {
  return NumberText(GetRawValue(), system, mode);
}

std::string TGenericIntParameter::GetRawText(const std::string& mode) const {
  const int64_t raw = GetRawValue();
  if (mode == "HEX") return HexText(raw);
  if (mode == "DEC") return std::to_string(raw);
  return "";
}

double TGenericIntParameter::GetSIValue() const { return unit_->RawToScaled(usSI, GetRawValue()); }

TParameterUnit TGenericIntParameter::GetUnit(TUnitSystem system) const {
  return {unit_->GetUnitInfo(system).Scale,
          unit_->GetCaption(system).substr(0, TParameterValueText::kMaxUnit)};
}

std::string TGenericIntParameter::GetDisplayMode() const {
  return value_is_upid_ ? DisplayModes.UPIDDispMode : TParameter::GetDisplayMode();
}

TParameterValueText TGenericIntParameter::NumberText(int64_t raw, TUnitSystem system,
                                                     const std::string& mode) const {
  if (mode == "SCALED") return {unit_->RawToText(system, raw), unit_->GetCaption(system)};
  if (mode == "HEX") return {HexText(raw)};
  if (mode == "DEC") return {std::to_string(raw)};
  if (mode == "BIN") return {Int64ToBinStr(width_, raw)};
  return {};
}

std::string TGenericIntParameter::HexText(int64_t raw) const {
  // The mask drops the sign's copies above the width: -2 in width 2 becomes "FFFEh" instead of
  // sixteen digits. The width must be 1 to 8, as a shift by 64 would be undefined.
  const uint64_t pattern = static_cast<uint64_t>(raw) & (~uint64_t{0} >> (64 - 8 * width_));
  return Format("%0*llX", 2 * width_, static_cast<unsigned long long>(pattern)) + "h";
}

}  // namespace tav
