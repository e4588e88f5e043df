/*
 * Maps the procedure names a definition may use to functions, as a constant table handed out as a
 * read-only view. The table does no calculation and no lookup itself; whoever takes the view
 * searches it by name.
 */
#include "tools/motor_wizard/wiz_procedures.h"

#include <array>

namespace tav {

namespace {
// The size must match the rows: a row too many fails to compile, while one too few leaves a last
// entry with null name and function. A function listed twice reports errors under one name, so
// "CalculateFFValues_FH" raises as "CalculateFFValues".
constexpr std::array<TWizProcedureEntry, 29> kProcedures = {{
    {"CalculateMotorProperty", CalculateMotorProperty},
    {"CalculateMotorPropertySSC", CalculateMotorPropertySSC},
    {"CalculateMotorProperty_FH", CalculateMotorProperty_FH},
    {"BuildActuatorName", BuildActuatorName},
    {"BuildModuleActuatorName", BuildModuleActuatorName},
    {"CalculateCableResistance", CalculateCableResistance},
    {"CalculateCableResistance_FH", CalculateCableResistance_FH},
    {"CalculateFFValues", CalculateFFValues},
    {"CalculateFFValues_FH", CalculateFFValues},
    {"CalculateControlParameters", CalculateControlParameters},
    {"CalculateControlParameters_FH", CalculateControlParameters},
    {"ChangeExtSensorType", ChangeExtSensorType},
    {"SetDistanceA", SetDistanceA},
    {"SetDistanceB", SetDistanceB},
    {"SetDistanceA_FH", SetDistanceA},
    {"SetDistanceB_FH", SetDistanceB},
    {"SetDistanceA_SSC", SetDistanceA_SSC},
    {"SetDistanceB_SSC", SetDistanceB_SSC},
    {"CalculateStrokeRange", CalculateStrokeRange},
    {"CalculateStrokeRangeSSC", CalculateStrokeRangeSSC},
    {"CalculateModuleStrokeRange", CalculateModuleStrokeRange},
    {"CalculateStrokeRange_FH", CalculateStrokeRange_FH},
    {"CalculateECMotorTypeAProperty", CalculateECMotorTypeAProperty},
    {"CalculateECMotorTypeBProperty", CalculateECMotorTypeBProperty},
    {"Calculate3PhCableResistance", Calculate3PhCableResistance},
    {"ChangeECMotorCountDirection", ChangeECMotorCountDirection},
    {"SetExtSensor_Resolution2", SetExtSensor_Resolution2},
    {"SetFBOnX3PeriodLength", SetFBOnX3PeriodLength},
    {"SetPSULevels", SetPSULevels},
}};
}  // namespace

// The view refers to static storage and stays valid for the whole run.
std::span<const TWizProcedureEntry> WizardProcedures() { return kProcedures; }

}  // namespace tav
