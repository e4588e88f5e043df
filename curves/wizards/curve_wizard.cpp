/*
 * Carries the part that all generators share: reading the definition, checking the texts of the
 * edits and writing setpoints. The constructor fills the captions, units and limits;
 * CheckParameters turns texts into values, passes them to the subclass's Derive and stores the
 * outcome as a whole. CalcSetPoints then samples the function that Shape builds from those stored
 * values, so a successful check has to come first. Values are held in SI units, and a unit object
 * converts them from and to text.
 */
#include "curves/wizards/curve_wizard.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "curves/data/curve.h"
#include "curves/data/curve_units.h"
#include "curves/data/setpoint_file.h"
#include "curves/types/curve_type_file.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "runtime/show_message.h"
#include "runtime/text/float_failures.h"
#include "runtime/text/format.h"
#include "runtime/text/real_to_int.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

namespace {
int32_t ReadInt32(const TSLDictionary& record, const char* key, const std::string& name) {
  const int64_t value = record.GetInteger(key);
  // Tested in 64 bits, since the cast below would silently cut a larger number.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    throw Exception(Format("TCurveWizard.Create: %s of '%s' out of range", key, name));
  }
  return static_cast<int32_t>(value);
}

// NaN and infinities, which no sound formula gives, fail as arithmetic faults.
double Finite(double value) {
  if (!std::isfinite(value)) RaiseInvalidFloatOperation();
  return value;
}

// The SI value on the unit's raw grid.
double OnRawStep(const TDeviceUnit& unit, double value) {
  // Going to raw and back moves a value onto a step of the unit. A limit of 0.125 with a step of
  // 0.01 lies between two steps and has to be moved just as a typed text is.
  return unit.RawToScaled(usSI, unit.ScaledToRaw(usSI, value));
}

std::string LimitText(const TDeviceUnit& unit, TUnitSystem system, double limit) {
  return unit.RawToText(system, unit.ScaledToRaw(usSI, limit));
}
}  // namespace

TCurveWizard::TCurveWizard(TCurveTypeFile& types, const std::string& name,
                           int32_t parameters_needed)
    : name_(name), parameters_needed_(parameters_needed) {
  // Errors end here so that the generator still exists and can be registered under its name.
  // Without enough parameters, CheckParameters later fails with an error that names the missing
  // one.
  try {
    if (const TSLDictionary* definition = types.WizardDefinition(name)) {
      ReadDefinition(*definition);
    }
  } catch (const std::exception& e) {
    PostShowMessage(e.what());
  }
}

TCurveWizard::~TCurveWizard() = default;

void TCurveWizard::ReadDefinition(const TSLDictionary& definition) {
  caption_ = definition.GetString("Caption");
  const int64_t id = definition.GetInteger("ID");
  // The limit keeps the type code within 32 bits: 8388607 × 256 + 1 = 2147483393.
  if (id < 0 || id > std::numeric_limits<int32_t>::max() / 256) {
    throw Exception(Format("TCurveWizard.Create: ID of '%s' out of range", name_));
  }
  // An ID of 22 gives 5633, which is 0x1601.
  type_code_ = static_cast<int32_t>(id * 256 + 1);

  std::vector<TWizardPar> parameters;
  const auto& parameter_records = As<TSLArray>(definition.GetObjWithName("Parameters"));
  for (int32_t i = 0; i < parameter_records.GetCount(); ++i) {
    const auto& record = As<TSLDictionary>(parameter_records.GetObjAtIndex(i));
    // The 0 is the current value: until a check succeeds, a parameter reads as 0 and not as its
    // default.
    parameters.push_back({record.GetString("Name"), record.GetString("Caption"),
                          ReadInt32(record, "ParUUID", name_), 0, record.GetReal("DefaultValue"),
                          record.GetReal("MinValue"), record.GetReal("MaxValue")});
  }
  // Stored before "UserInfo" is read, so a fault there leaves the parameters usable and the info
  // values empty.
  parameters_ = std::move(parameters);

  std::vector<TInfoValue> info_values;
  const auto& info_records = As<TSLArray>(definition.GetObjWithName("UserInfo"));
  for (int32_t i = 0; i < info_records.GetCount(); ++i) {
    const auto& record = As<TSLDictionary>(info_records.GetObjAtIndex(i));
    info_values.push_back({record.GetString("Name"), record.GetString("Caption"),
                           ReadInt32(record, "ParUUID", name_), 0});
  }
  info_values_ = std::move(info_values);
}

bool TCurveWizard::CheckParameters(const std::vector<std::string>& edits,
                                   const TUnitService& units, int32_t max_points) {
  try {
    // A definition short of the formulas' parameters fails as the first missing one.
    if (GetParameterCount() < parameters_needed_) Parameter(GetParameterCount());
    // Collected aside, because a later text or the derivation may still fail and the stored values
    // must then stay.
    std::vector<double> values;
    for (int32_t i = 0; i < GetParameterCount(); ++i) {
      // Too few texts are an error, while surplus ones are ignored.
      if (static_cast<size_t>(i) >= edits.size()) {
        throw Exception(Format("TCurveWizard.CheckParameters: no text for parameter %d", i + 1));
      }
      values.push_back(ReadParameter(parameters_[static_cast<size_t>(i)],
                                     edits[static_cast<size_t>(i)], units));
    }
    const TDerived derived = Derive(values, units, max_points);
    // Tested before anything is stored, so that an infinite result cannot replace good values.
    for (const double value : derived.InfoValues) Finite(value);
    Finite(derived.CurveLength);

    // From here on nothing is expected to fail, so parameters, info values, length and proposal
    // change together.
    for (size_t i = 0; i < values.size(); ++i) parameters_[i].Value = values[i];
    // Runs to the shorter of the two lists: surplus results are dropped, and a defined info value
    // without a result keeps its old value.
    for (size_t i = 0; i < info_values_.size() && i < derived.InfoValues.size(); ++i) {
      info_values_[i].Value = derived.InfoValues[i];
    }
    curve_length_ = derived.CurveLength;
    proposed_points_ = derived.ProposedPoints;
    return true;
  } catch (const std::exception& e) {
    AskMessageDlg(e.what(), mtError, mbOK);
    return false;
  }
}

double TCurveWizard::ReadParameter(const TWizardPar& parameter, const std::string& text,
                                   const TUnitService& units) {
  const TDeviceUnit& unit = RequireUnit(&units, parameter.ParUUID);
  const TUnitSystem system = CurrentUnitSystem();
  // The text is read in the current unit system, but the value goes on in SI, which is also what
  // the limits are given in.
  const double value = unit.RawToScaled(usSI, unit.TextToRaw(text, system));
  // The limits on the same grid, so that the text of a limit passes.
  if (value < OnRawStep(unit, parameter.MinValue) || value > OnRawStep(unit, parameter.MaxValue)) {
    const std::string caption = unit.GetCaption(system);
    throw Exception("Parameter '" + parameter.Caption + "' out of Range!\r\rMinimal Value: " +
                    LimitText(unit, system, parameter.MinValue) + " " + caption +
                    "\rMaximal Value: " + LimitText(unit, system, parameter.MaxValue) + " " +
                    caption + "\r");
  }
  return value;
}

void TCurveWizard::CalcSetPoints(int32_t count, TCurve& curve) const {
  // At least 2 are needed because the step divides by count - 1. The test comes before the
  // clearing, so a bad count leaves the curve untouched.
  if (count < 2 || count > kMaxSetpoints) {
    throw Exception(Format("TCurveWizard.CalcSetPoints: %d setpoints, 2 to %d allowed", count,
                           kMaxSetpoints));
  }
  // Built before the curve is cleared, so an error while reading the parameters keeps the old
  // setpoints.
  const TShape shape = Shape();
  curve.ClearData();
  for (int32_t k = 0; k < count; ++k) {
    // Both ends are included: a count of 5 samples the fractions 0, 0.25, 0.5, 0.75 and 1.
    curve.AddValue(CheckedReal(shape(static_cast<double>(k) / (count - 1))));
  }
}

int32_t TCurveWizard::ProposalFrom(double seconds, int32_t max_points) {
  const int64_t milliseconds = RoundToInt64(RealDivide(seconds, 0.001));
  // A duration of up to 1 ms, zero and negative ones included, still gets a start and an end
  // point, unless max_points is lower.
  if (milliseconds <= 1) return std::min(2, max_points);
  // Compared in 64 bits before the cast, so a very long duration cannot overflow. With max_points
  // 1000, 998 ms gives 999 points, while 999 ms and anything longer give 1000.
  return milliseconds < max_points ? static_cast<int32_t>(milliseconds + 1) : max_points;
}

const TWizardPar& TCurveWizard::Parameter(int32_t index) const {
  if (index < 0 || index >= GetParameterCount()) {
    // The message counts from 1, so index 0 is reported as parameter 1.
    throw Exception(Format("TCurveWizard: '%s' defines no parameter %d", name_, index + 1));
  }
  return parameters_[static_cast<size_t>(index)];
}

const TInfoValue& TCurveWizard::InfoValue(int32_t index) const {
  if (index < 0 || index >= GetInfoValueCount()) {
    throw Exception(Format("TCurveWizard: '%s' defines no info value %d", name_, index + 1));
  }
  return info_values_[static_cast<size_t>(index)];
}

}  // namespace tav
