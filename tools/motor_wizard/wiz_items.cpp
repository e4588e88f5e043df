/*
 * Gives a wizard procedure typed access to the manager's items and converts numbers between SI,
 * raw steps and text. Lookups go through two templates that turn an absent item or a failed cast
 * into an exception naming the procedure, so callers get references they need not test. Text
 * output first rounds a value to raw steps and then formats those, in "Metric" or in the unit
 * system current at the call. Nothing is cached here: each call asks the manager and its services
 * again.
 */
#include "tools/motor_wizard/wiz_items.h"

#include <cmath>

#include "data/parameters/parameter_service.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "runtime/exception.h"
#include "tools/motor_wizard/mot_wiz_manager.h"

namespace tav {

namespace {
constexpr int32_t kControllerMaxCurrentUPID = 4100;
}  // namespace

void TWizItems::Missing(const std::string& name) const {
  throw Exception(procedure_ + ": wizard item '" + name + "' not found");
}

void TWizItems::OfOtherKind(const std::string& name, const char* kind) const {
  throw Exception(procedure_ + ": wizard item '" + name + "' is no " + kind);
}

// The null test comes before the cast because dynamic_cast turns null into null, and an absent
// item would then be reported as one of another kind. Both helpers never return, so the
// dereference is reached only with a valid object.
template <class T>
T& TWizItems::Value(const std::string& name, const char* kind) const {
  TWizardValue* value = manager_.GetValue(name);
  if (!value) Missing(name);
  auto* typed = dynamic_cast<T*>(value);
  if (!typed) OfOtherKind(name, kind);
  return *typed;
}

template <class T>
T& TWizItems::Parameter(const std::string& name, const char* kind) const {
  TWizardParameter* parameter = manager_.GetParameter(name);
  if (!parameter) Missing(name);
  auto* typed = dynamic_cast<T*>(parameter);
  if (!typed) OfOtherKind(name, kind);
  return *typed;
}

TWizValDouble& TWizItems::Number(const std::string& name) const {
  return Value<TWizValDouble>(name, "number value");
}

TWizValString& TWizItems::Text(const std::string& name) const {
  return Value<TWizValString>(name, "text value");
}

TWizParDouble& TWizItems::Par(const std::string& name) const {
  return Parameter<TWizParDouble>(name, "number parameter");
}

TWizParEnum& TWizItems::Choice(const std::string& name) const {
  return Parameter<TWizParEnum>(name, "enumeration parameter");
}

// Only absence gives nullptr; an item that exists with another kind still raises through Number.
// OptionalPar and OptionalTextPar behave alike.
TWizValDouble* TWizItems::OptionalNumber(const std::string& name) const {
  return manager_.ValueExists(name) ? &Number(name) : nullptr;
}

double TWizItems::NumberOrZero(const std::string& name) const {
  const TWizValDouble* value = OptionalNumber(name);
  return value ? value->Value : 0.0;
}

TWizParDouble* TWizItems::OptionalPar(const std::string& name) const {
  return manager_.ParameterExists(name) ? &Par(name) : nullptr;
}

TWizParString* TWizItems::OptionalTextPar(const std::string& name) const {
  return manager_.ParameterExists(name) ? &Parameter<TWizParString>(name, "text parameter")
                                        : nullptr;
}

// DefValue follows the value even while the actual values are kept; only ActualValue is held back
// by Set.
void TWizItems::SetWithDefault(TWizParDouble& parameter, double value) const {
  Set(parameter, value);
  parameter.DefValue = value;
}

bool TWizItems::KeepsActualValues() const { return manager_.KeepActualValues; }

const TDeviceUnit& TWizItems::Unit(int32_t uuid) const {
  // Static, so the returned reference stays valid after the call; all lookups that find no unit
  // share it.
  static const TDeviceUnit kUnscaled;
  const TDeviceUnit* unit = manager_.UnitService ? manager_.UnitService->GetUnit(uuid) : nullptr;
  return unit ? *unit : kUnscaled;
}

int64_t TWizItems::Raw(double value, int32_t uuid) const {
  return Unit(uuid).ScaledToRaw(usSI, value);
}

std::string TWizItems::MetricText(double value, int32_t uuid) const {
  return Unit(uuid).RawToText(usMetric, Raw(value, uuid));
}

std::string TWizItems::ShownWithCaption(double value, int32_t uuid) const {
  const std::string caption = ShownCaption(uuid);
  const std::string text = Shown(value, uuid);
  return caption.empty() ? text : text + " " + caption;
}

std::string TWizItems::ShownWithUnit(double value, int32_t uuid) const {
  return Shown(value, uuid) + ShownCaption(uuid);
}

std::string TWizItems::Shown(double value, int32_t uuid) const {
  return Unit(uuid).RawToText(CurrentUnitSystem(), Raw(value, uuid));
}

std::string TWizItems::ShownCaption(int32_t uuid) const {
  return Unit(uuid).GetCaption(CurrentUnitSystem());
}

// Reads text in the unit system current now, so text made by Shown converts back correctly only if
// that system has not changed in between.
int64_t TWizItems::RawOfShown(const std::string& text, int32_t uuid) const {
  return Unit(uuid).TextToRaw(text, CurrentUnitSystem());
}

double TWizItems::Scaled(int64_t raw, int32_t uuid) const {
  return Unit(uuid).RawToScaled(usSI, raw);
}

// A missing parameter service is treated like a missing parameter and raises, so callers should
// ask for this limit before they change items.
double TWizItems::ControllerMaxCurrent() const {
  const TParameter* node = manager_.ParameterService
                               ? manager_.ParameterService->GetParameter(kControllerMaxCurrentUPID)
                               : nullptr;
  if (!node) {
    throw Exception(procedure_ + ": the drive has no parameter " +
                    std::to_string(kControllerMaxCurrentUPID));
  }
  return node->GetScaledValue(usSI);
}

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
double RoundToInteger(double value) { return std::nearbyint(value); }

// Scales up, rounds and scales back: 1.00000000004 becomes 10000000000.4, then 10000000000, then
// 1.
double RoundToTenDecimals(double value) { return std::nearbyint(value * 1e10) / 1e10; }

}  // namespace tav
