/*
 * Copies the drive's live variables into plain fields and gives the positions and the cycle time
 * as text in the current unit system. Read takes what the variable service already holds and
 * requests no transfer, so the reading has to be finished before it is called. Positions and the
 * cycle time are kept as SI values, the rest as raw words. The text getters go through ValueText,
 * which falls back to the bare SI number when it finds no device unit.
 */
#include "edition/configurator/zeb_live_data.h"

#include <cstdio>

#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/variables/types/int_var_item.h"
#include "data/variables/variable_service.h"

namespace tav {

// Indexed by the main state, the state word divided by 256: 2051 gives 8, "Enabled". A word of
// 5120 gives 20 and lies past the end, so the index has to be checked before use.
const char* const OperatingStateNames[20] = {
    "Locked A",  "Locked B", "Disabled", "Error",    "Error",
    "HW Tests",  "Ready To Operate", "(7)", "Enabled", "Homing",
    "Clearance Checking", "Going To Init Position", "Aborting", "Freezing", "Stopping",
    "Going To Position", "Jogging +", "Jogging -", "Linearizing", "Phase Searching"};

namespace {
constexpr int32_t kLivePositionUnit = 5;
constexpr int32_t kCycleTimeVariable = 11009;

std::string Formatted(const char* format, double value) {
  char buffer[64];
  // The format must take exactly one double; a result longer than 63 characters is cut.
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}
}  // namespace

void TZebLiveData::Read() {
  if (!variables_) return;
  for (const int32_t key : kVariables) {
    const auto* item = dynamic_cast<const TIntVarItem*>(
        variables_->FindVarItem(std::to_string(key)));
    if (!item || !item->IsValid()) continue;
    const int64_t raw = item->DataToInt(item->GetData());
    switch (key) {
      case 6007: actual_position_ = item->GetSIValue(); break;
      case 6008: demand_position_ = item->GetSIValue(); break;
      case 6059: target_position_ = item->GetSIValue(); break;
      case 6005: status_word_ = raw; break;
      case 6013: warning_word_ = raw; break;
      case 6012: error_code_ = raw; break;
      case 6060: input_word_ = raw; break;
      case 6006: state_word_ = raw; break;
      case 11008: actual_command_ = raw; break;
      case kCycleTimeVariable: cycle_time_ = item->GetSIValue(); break;
      default: break;
    }
  }
}

std::string TZebLiveData::ValueText(double value, int32_t unit_number, int32_t variable,
                                    const char* format) const {
  const TDeviceUnit* unit = nullptr;
  if (variables_ && unit_number != 0) {
    unit = variables_->GetUnit(unit_number);
  } else if (variables_) {
    const TVarItem* item = variables_->FindVarItem(std::to_string(variable));
    unit = item ? item->GetDeviceUnit() : nullptr;
  }
  if (!unit) return Formatted(format, value);
  const TUnitSystem system = CurrentUnitSystem();
  // The SI value passes through whole raw device units, so the text cannot be finer than the
  // unit's raw step, however many decimals the format asks for.
  const std::string text =
      Formatted(format, unit->RawToScaled(system, unit->ScaledToRaw(usSI, value)));
  const std::string caption = unit->GetCaption(system);
  return caption.empty() ? text : text + " " + caption;
}

std::string TZebLiveData::GetActualPositionText(const char* format) const {
  return ValueText(actual_position_, kLivePositionUnit, 0, format);
}

std::string TZebLiveData::GetDemandPositionText(const char* format) const {
  return ValueText(demand_position_, kLivePositionUnit, 0, format);
}

std::string TZebLiveData::GetTargetPositionText(const char* format) const {
  return ValueText(target_position_, kLivePositionUnit, 0, format);
}

std::string TZebLiveData::GetCycleTimeText(const char* format) const {
  return ValueText(cycle_time_, 0, kCycleTimeVariable, format);
}

}  // namespace tav
