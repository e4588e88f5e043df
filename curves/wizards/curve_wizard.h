#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "curves/wizards/info_value.h"
#include "curves/wizards/wizard_par.h"

namespace tav {

class TCurve;
class TCurveTypeFile;
class TSLDictionary;
class TUnitService;

// A setpoint generator: turns a few motion parameters into the setpoints of a curve. Its
// definition in the curve type file gives its caption, type ID, the parameters with units,
// defaults and limits, and the values it derives and reports; the subclass gives the formulas.
// Values inside are SI values of their units. GUI thread only.
class TCurveWizard {
 public:
  virtual ~TCurveWizard();
  TCurveWizard(const TCurveWizard&) = delete;
  TCurveWizard& operator=(const TCurveWizard&) = delete;

  // Reads the edits' texts, one per parameter in definition order, as values of the current
  // unit system, each taken at its unit's raw step; checks them against their limits and
  // derives the info values, the curve length and the proposed number of setpoints (at most
  // max_points). A failure (a range, a text that is no number, an arithmetic fault, the
  // generator's own errors) is shown in an error box and gives false; the values of the last
  // successful check stay.
  bool CheckParameters(const std::vector<std::string>& edits, const TUnitService& units,
                       int32_t max_points);
  // Replaces the curve's setpoints by count (2 to 16001) setpoints at equal steps over the
  // curve length, from the values of the last successful check. Arithmetic faults and unit
  // errors raise.
  void CalcSetPoints(int32_t count, TCurve& curve) const;
  // The class's type code.
  virtual int32_t GetWizardType() const = 0;

  // The definition's "ID" × 256 + 1, which curves record; 0 without a definition.
  int32_t TypeCode() const { return type_code_; }
  // The registration name, also without a definition.
  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  // Curves of a generator of this caption take their setpoints from a value file.
  bool ReadsValueFile() const { return caption_ == "FromFile..."; }
  double CurveLength() const { return curve_length_; }
  int32_t ProposedPoints() const { return proposed_points_; }

  int32_t GetParameterCount() const { return static_cast<int32_t>(parameters_.size()); }
  // An index outside raises "TCurveWizard: '<name>' defines no parameter <index + 1>".
  const std::string& GetParameterCaption(int32_t index) const { return Parameter(index).Caption; }
  int32_t GetParameterUnit(int32_t index) const { return Parameter(index).ParUUID; }
  double GetParameterDefault(int32_t index) const { return Parameter(index).DefaultValue; }
  double GetParameterValue(int32_t index) const { return Parameter(index).Value; }
  int32_t GetInfoValueCount() const { return static_cast<int32_t>(info_values_.size()); }
  // An index outside raises "TCurveWizard: '<name>' defines no info value <index + 1>".
  const std::string& GetInfoValueCaption(int32_t index) const { return InfoValue(index).Caption; }
  int32_t GetInfoValueUnit(int32_t index) const { return InfoValue(index).ParUUID; }
  double GetInfoValue(int32_t index) const { return InfoValue(index).Value; }

 protected:
  // Takes the definition whose "Name" is name from the type file; a definition that cannot be
  // read is shown in a message box, and the generator keeps what it had read. The formulas
  // take the first parameters_needed parameters.
  TCurveWizard(TCurveTypeFile& types, const std::string& name, int32_t parameters_needed);

  // What a check derives from the parameter values.
  struct TDerived {
    std::vector<double> InfoValues;  // in definition order; those without a definition go
    double CurveLength = 0;
    int32_t ProposedPoints = 2;
  };
  // From the values p of a check, in definition order; raises the generator's own errors.
  virtual TDerived Derive(const std::vector<double>& p, const TUnitService& units,
                          int32_t max_points) const = 0;
  // The setpoint at a fraction 0 to 1 of the curve length, from the values of the last check.
  using TShape = std::function<double(double fraction)>;
  virtual TShape Shape() const = 0;

  // The value of parameter index from the last successful check.
  double Par(int32_t index) const { return Parameter(index).Value; }
  // One setpoint per millisecond of the duration and one more, 2 at least and max_points at
  // most.
  static int32_t ProposalFrom(double seconds, int32_t max_points);

 private:
  void ReadDefinition(const TSLDictionary& definition);
  const TWizardPar& Parameter(int32_t index) const;
  const TInfoValue& InfoValue(int32_t index) const;
  // The parameter's value of the edit's text on its unit's raw step, within its limits.
  static double ReadParameter(const TWizardPar& parameter, const std::string& text,
                              const TUnitService& units);

  int32_t type_code_ = 0;
  std::string name_;
  std::string caption_;
  std::vector<TWizardPar> parameters_;
  std::vector<TInfoValue> info_values_;
  double curve_length_ = 0;
  int32_t proposed_points_ = 0;
  int32_t parameters_needed_;
};

}  // namespace tav
