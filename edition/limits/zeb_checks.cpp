/*
 * Builds a force budget from the table's settings and the drive's data, derives the motion limits
 * from it and tests proposed values against both. Recalc refreshes budget_ first and limits_ from
 * it; the const checks use these kept results, so a changed setting or drive value shows in them
 * only after the next Recalc. The table's rows are read anew through table_ at each check that
 * needs them. Raw values are converted to SI for the budget, and limits and message values go back
 * to raw.
 */
#include "edition/limits/zeb_checks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "edition/limits/zeb_position_range.h"
#include "edition/manager/zeb_manager.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_bytes.h"
#include "edition/table/zeb_table.h"

namespace tav {

namespace {
constexpr int32_t kWorkStroke = 8353;
constexpr int32_t kDryFriction = 8289;
constexpr int32_t kMotorMounting = 8272;
constexpr int32_t kStatorMass = 8274;
constexpr int32_t kSliderMass = 8276;
constexpr int32_t kSpeedAt72V = 8354;
constexpr int32_t kForceFactor = 8357;
constexpr int32_t kCurrentLimit = 8465;
// Used twice: as the voltage at which SpeedRef holds and as the highest voltage CheckSettingRange
// accepts.
constexpr double kReferenceVoltage = 72;
constexpr double kMinVoltage = 24;
// Bounds meet values converted from raw ones: 90 degrees may come out a rounding step above π/2.
constexpr double kTolerance = 1e-9;

struct TSettingTexts {
  TZebUnit unit;
  const char* load;
  const char* extra_payload1;
  const char* extra_payload2;
};
// Gives a setting's unit and the refusal texts for CheckLoad; the two extra payload texts enclose
// a row number. ExtForce breaks out to the last return, so every path returns a value.
TSettingTexts TextsOf(TZebSetting setting) {
  switch (setting) {
    case TZebSetting::Payload:
      return {zdMass, "TooMuchPayloadMsg", "TooMuchExtraPayloadMsg1", "TooMuchExtraPayloadMsg2"};
    case TZebSetting::Orientation:
      return {zdOrientation, "OrientDenialBecauseGlobPayload", "OrientDenialBecauseExtraPayload1",
              "OrientDenialBecauseExtraPayload2"};
    case TZebSetting::Voltage:
      return {zdVoltage, "VoltageDenialBecauseGlobPayload", "VoltageDenialBecauseExtraPayload1",
              "VoltageDenialBecauseExtraPayload2"};
    case TZebSetting::ExtForce:
      break;
  }
  return {zdForce, "ExtForceDenialBecauseGlobPayload", "ExtForceDenialBecauseExtraPayload1",
          "ExtForceDenialBecauseExtraPayload2"};
}

// A missing key counts as 0, so a move without an extra payload simply adds no mass.
int64_t IntegerOf(const TSLRecord& command, const char* key) {
  return command.Exists(key) ? command.GetInteger(key) : 0;
}

bool IsMove(const TSLRecord& command) {
  return command.GetTypeName() == "AbsMove" || command.GetTypeName() == "RelMove";
}

// The parameter's value, 0 when the drive lacks it.
double ScaledParameter(TParameterService* service, int32_t upid) {
  const TParameter* parameter = service ? service->GetParameter(upid) : nullptr;
  return parameter && parameter->IsValid() ? parameter->GetScaledValue(usSI) : 0;
}
// Like ScaledParameter, with 0 for a missing service or an absent or invalid parameter, but
// without the scaling to SI.
double RawParameter(TParameterService* service, int32_t upid) {
  const TParameter* parameter = service ? service->GetParameter(upid) : nullptr;
  return parameter && parameter->IsValid() ? static_cast<double>(parameter->GetRawValue()) : 0;
}

// Null both when the device lacks the service and when the one of that name has another type, so
// callers need only one test.
template <typename TService>
TService* ServiceOf(TZebService& service, const char* name) {
  TDevice& device = service.Device();
  return device.HasService(name) ? dynamic_cast<TService*>(&device.GetService(name)) : nullptr;
}
}  // namespace

TZebChecks::TZebChecks(TZebService& service)
    : service_(&service), table_(&service.Table()), budget_({}, {}) {
  Recalc();
}

// service_ stays null, which tells Recalc to keep the drive data stored in budget_ here; the empty
// settings are replaced from the table at once.
TZebChecks::TZebChecks(const TZebTable& table, const TZebDriveData& drive, TZebUnits units)
    : table_(&table), units_(std::move(units)), budget_(drive, {}) {
  Recalc();
}

TZebDriveData TZebChecks::ReadDrive() {
  // Must come first, because the conversions below use units_. Without a unit service the units
  // held so far stay in use.
  if (auto* unit_service = ServiceOf<TUnitService>(*service_, "UnitService")) {
    units_ = TZebUnits::FromService(*unit_service);
  }
  auto* parameters = ServiceOf<TParameterService>(*service_, "ParameterService");
  TZebDriveData drive;
  drive.MaxPos = units_.ToSI(zdPosition, service_->SetupValue(kWorkStroke));
  drive.Friction = units_.ToSI(zdForce, service_->SetupValue(kDryFriction));
  // The raw value is in hundredths: a raw 95 gives a factor of 0.95.
  drive.ForceFactor = RawParameter(parameters, kForceFactor) / 100;
  // Only a mounting value of 1 makes the stator the moving mass; any other value takes the
  // slider's.
  drive.MovingMass = ScaledParameter(
      parameters, service_->SetupValue(kMotorMounting) == 1 ? kStatorMass : kSliderMass);
  drive.SpeedRef = ScaledParameter(parameters, kSpeedAt72V);
  drive.ForceConst = units_.ToSI(zdForceConstant, service_->ForceConst);
  drive.PhaseRes = units_.ToSI(zdResistance, service_->PhaseRes);
  drive.MaxCurrent = units_.ToSI(zdCurrent, service_->MaxCurrent);
  drive.CurrentLimit = ScaledParameter(parameters, kCurrentLimit);
  return drive;
}

TZebSettings TZebChecks::TableSettings() const {
  return {units_.ToSI(zdVoltage, table_->Voltage), units_.ToSI(zdMass, table_->Payload),
          units_.ToSI(zdOrientation, table_->Orientation), units_.ToSI(zdForce, table_->ExtForce)};
}

void TZebChecks::Recalc() {
  // Taken as a copy, because budget_ is replaced by the next statement.
  const TZebDriveData drive_data = service_ ? ReadDrive() : budget_.Drive();
  budget_ = TZebForceBudget(drive_data, TableSettings());
  const TZebDriveData& drive = budget_.Drive();
  const double voltage = budget_.Settings().Voltage;
  const double mass = drive.MovingMass + budget_.Settings().Payload;

  limits_.MaxPos = units_.ToRaw(zdPosition, drive.MaxPos).value_or(0);
  const int32_t force = units_.ToRaw(zdForce, budget_.MotorForce(voltage)).value_or(INT32_MAX);
  limits_.MaxForce = RoundToMultiple(force, 100);
  // Speed scales in proportion to voltage: at 36 V half of SpeedRef remains.
  const double speed_at_voltage = drive.SpeedRef * voltage / kReferenceVoltage;
  double speed = speed_at_voltage;
  // Cleared first, so that without a moving mass, or without a raw value for the result, no limit
  // of earlier settings survives.
  limits_.MaxAcc.reset();
  if (mass > 0) {
    const double acceleration = std::max(0.0, budget_.Acceleration(voltage, mass));
    // Speeding up over half the stroke and braking over the other half peaks at the root of stroke
    // times acceleration: 0.1 m at 40 m/s² gives 2 m/s. The clamp to 0 above keeps a negative
    // acceleration out of the root.
    speed = std::min(speed_at_voltage, std::sqrt(drive.MaxPos * acceleration));
    if (auto raw = units_.ToRaw(zdAcceleration, acceleration)) {
      limits_.MaxAcc = RoundToMultiple(*raw, 1000);
    }
  }
  limits_.MaxSpeed.reset();
  if (auto raw = units_.ToRaw(zdSpeed, speed)) limits_.MaxSpeed = RoundToMultiple(*raw, 1000);
}

std::string TZebChecks::LimitText(TZebUnit unit, std::optional<int32_t> raw) const {
  return raw ? units_.Text(unit, *raw) : "---";
}

// The two end positions have pictures of their own, slopes in between go by sign, so 45 gives 91.
// Zero shares the last picture with anything beyond 90 degrees either way.
int32_t TZebChecks::OrientationImage(int32_t degrees) {
  if (degrees == -90) return 90;
  if (degrees == 90) return 89;
  if (degrees >= -89 && degrees <= -1) return 92;
  if (degrees >= 1 && degrees <= 89) return 91;
  return 93;
}

std::string TZebChecks::CheckSetting(TZebSetting setting, int64_t raw) const {
  const double value = units_.ToSI(TextsOf(setting).unit, raw);
  std::string refusal = CheckSettingRange(setting, value);
  if (!refusal.empty()) return refusal;
  // A copy with just the one value exchanged, so the new setting is tried together with the other
  // current ones and nothing is stored.
  TZebSettings settings = budget_.Settings();
  switch (setting) {
    case TZebSetting::Payload: settings.Payload = value; break;
    case TZebSetting::Orientation: settings.Orientation = value; break;
    case TZebSetting::Voltage: settings.Voltage = value; break;
    case TZebSetting::ExtForce: settings.ExtForce = value; break;
  }
  return CheckLoad(setting, TZebForceBudget(budget_.Drive(), settings));
}

std::string TZebChecks::CheckSettingRange(TZebSetting setting, double value) const {
  switch (setting) {
    case TZebSetting::Payload:
      return value < 0 ? ZebLanguageText("NegPayloadMsg") : "";
    case TZebSetting::Orientation:
      if (std::fabs(value) <= std::numbers::pi / 2 + kTolerance) return "";
      return ZebLanguageText("OrientOutOfRangeMsg1") + "-90" + ZebLanguageText("OrientOutOfRangeMsg2") + "+90" +
             ZebLanguageText("OrientOutOfRangeMsg3");
    case TZebSetting::Voltage: {
      if (value >= kMinVoltage - kTolerance && value <= kReferenceVoltage + kTolerance) return "";
      // The bounds are shown in the device's unit, by way of their raw values, to match what the
      // user types.
      const auto bound = [this](double volts) {
        return units_.Text(zdVoltage, units_.ToRaw(zdVoltage, volts).value_or(0));
      };
      return ZebLanguageText("VoltageOutOfRangeMsg1") + bound(kMinVoltage) +
             ZebLanguageText("VoltageOutOfRangeMsg2") + bound(kReferenceVoltage) + ".";
    }
    // The external force has no range of its own; only CheckLoad can refuse it.
    case TZebSetting::ExtForce:
      break;
  }
  return "";
}

std::string TZebChecks::CheckLoad(TZebSetting setting, const TZebForceBudget& budget) const {
  const TSettingTexts texts = TextsOf(setting);
  const double voltage = budget.Settings().Voltage;
  const double mass = budget.Drive().MovingMass + budget.Settings().Payload;
  // The load without extras comes first; if that already fails, no row is to blame and the text
  // names none.
  if (!budget.CanMove(voltage, mass)) return ZebLanguageText(texts.load);
  for (int32_t i = 0; i < table_->GetCommandCount(); ++i) {
    const TSLRecord& command = table_->GetCommand(i);
    // Rows are numbered from 1 in the messages, so index 0 reads as row 1. The first failing row
    // ends the check.
    const std::string row = std::to_string(i + 1);
    if (IsMove(command)) {
      const double extra = units_.ToSI(zdMass, IntegerOf(command, "ExtraPayload"));
      if (!budget.CanMove(voltage, mass + extra)) {
        return ZebLanguageText(texts.extra_payload1) + row + ZebLanguageText(texts.extra_payload2);
      }
    } else if (command.GetTypeName() == "PressToPos") {
      const double press = units_.ToSI(zdForce, IntegerOf(command, "MaxPressForce"));
      // Compared with the motor force of the budget under test, not with limits_.MaxForce, which
      // still belongs to the old settings. An equal force passes.
      if (press > budget.MotorForce(voltage)) {
        return ZebLanguageText("VoltageDenialBecausePress1") + row + ZebLanguageText("VoltageDenialBecausePress2");
      }
    }
  }
  return "";
}

// With a stroke of 5000 a RelMove gets the bounds -5000 and 5000, an AbsMove or PressToPos 0 and
// 5000. Other command types have no position to check and are accepted.
std::string TZebChecks::CheckPosition(const std::string& command_name, int64_t raw) const {
  const int64_t stroke = limits_.MaxPos;
  const bool relative = command_name == "RelMove";
  if (!relative && command_name != "AbsMove" && command_name != "PressToPos") return "";
  const int64_t lowest = relative ? -stroke : 0;
  const std::string low = relative ? units_.Text(zdPosition, lowest)
                                   : "0 " + units_.Caption(zdPosition);
  return CheckPositionRange(raw, lowest, stroke, low, units_.Text(zdPosition, stroke));
}

std::string TZebChecks::CheckExtraPayload(int64_t raw) const {
  if (raw < 0) return ZebLanguageText("NegPayloadMsg");
  // The extra payload comes on top of the moving mass and the table's payload, as in CheckLoad, so
  // both judge a row by the same total.
  const double mass = budget_.Drive().MovingMass + budget_.Settings().Payload +
                      units_.ToSI(zdMass, raw);
  return budget_.CanMove(budget_.Settings().Voltage, mass) ? ""
                                                           : ZebLanguageText("TooMuchExtraPayloadMsg");
}

std::string TZebChecks::CheckSpeedPercent(int64_t percent) {
  return percent >= 0 && percent <= 150 ? "" : ZebLanguageText("PercentRangeMsg");
}

std::string TZebChecks::CheckPressForce(int64_t raw) const {
  // Measured against the rounded limit, the same number the message shows; 0 and the limit itself
  // are accepted.
  if (raw >= 0 && raw <= limits_.MaxForce) return "";
  return ZebLanguageText("ForceRangeMsg1") + units_.Caption(zdForce) + ZebLanguageText("ForceRangeMsg2") +
         units_.Text(zdForce, limits_.MaxForce) + ZebLanguageText("ForceRangeMsg3");
}

// moved_mass takes the place of the drive's own MovingMass, which is left out here, so the demand
// can be worked out for an actuator not yet fitted. Sizes are compared, so direction does not
// matter.
int64_t TZebChecks::RequiredForce(double moved_mass) const {
  const TZebSettings& settings = budget_.Settings();
  double largest = std::fabs(budget_.StaticForce(settings.Payload + moved_mass));
  for (int32_t i = 0; i < table_->GetCommandCount(); ++i) {
    const TSLRecord& command = table_->GetCommand(i);
    if (!IsMove(command)) continue;
    const double extra = units_.ToSI(zdMass, IntegerOf(command, "ExtraPayload"));
    largest = std::max(largest, std::fabs(budget_.StaticForce(settings.Payload + moved_mass + extra)));
  }
  // A demand without a raw value becomes the largest 32-bit number, so that it counts as too much
  // rather than as nothing.
  return units_.ToRaw(zdForce, largest).value_or(INT32_MAX);
}

int64_t TZebChecks::MaxPressForce() const {
  // Starting from 0 means that missing or negative press forces never lower the result.
  int64_t largest = 0;
  for (int32_t i = 0; i < table_->GetCommandCount(); ++i) {
    const TSLRecord& command = table_->GetCommand(i);
    if (command.GetTypeName() == "PressToPos") {
      largest = std::max(largest, IntegerOf(command, "MaxPressForce"));
    }
  }
  return largest;
}

}  // namespace tav
