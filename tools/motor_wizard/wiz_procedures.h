#pragma once

#include <span>

namespace tav {

class TMotWizManager;

// The calculations that an actuator definition's "OnChange" lists name. Each reads and writes the
// definition's items by fixed names; an item it needs and the definition lacks raises before
// anything changes.
using TWizProcedureFunction = void (*)(TMotWizManager&);

struct TWizProcedureEntry {
  const char* Name;
  TWizProcedureFunction Function;
};

// Every procedure under the name a definition gives it, in the order of the manager's list; some
// functions serve under two names.
std::span<const TWizProcedureEntry> WizardProcedures();

// Linear motor geometry and names.
void CalculateMotorProperty(TMotWizManager& manager);
void CalculateMotorPropertySSC(TMotWizManager& manager);
void CalculateMotorProperty_FH(TMotWizManager& manager);
void BuildActuatorName(TMotWizManager& manager);
void BuildModuleActuatorName(TMotWizManager& manager);

// Cables, feed-forward, control limits, sensor type and supply levels.
void CalculateCableResistance(TMotWizManager& manager);
void CalculateCableResistance_FH(TMotWizManager& manager);
void Calculate3PhCableResistance(TMotWizManager& manager);
void CalculateFFValues(TMotWizManager& manager);
void CalculateControlParameters(TMotWizManager& manager);
void ChangeExtSensorType(TMotWizManager& manager);
void SetPSULevels(TMotWizManager& manager);

// Stroke range, homing distances and positions.
void CalculateStrokeRange(TMotWizManager& manager);
void CalculateStrokeRangeSSC(TMotWizManager& manager);
void CalculateStrokeRange_FH(TMotWizManager& manager);
void CalculateModuleStrokeRange(TMotWizManager& manager);
void SetDistanceA(TMotWizManager& manager);
void SetDistanceB(TMotWizManager& manager);
void SetDistanceA_SSC(TMotWizManager& manager);
void SetDistanceB_SSC(TMotWizManager& manager);

// Rotary motors and position feedback.
void CalculateECMotorTypeAProperty(TMotWizManager& manager);
void CalculateECMotorTypeBProperty(TMotWizManager& manager);
void ChangeECMotorCountDirection(TMotWizManager& manager);
void SetExtSensor_Resolution2(TMotWizManager& manager);
void SetFBOnX3PeriodLength(TMotWizManager& manager);

}  // namespace tav
