#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "data/units/device_unit.h"
#include "data/units/unit_system.h"
#include "tools/motor_wizard/wiz_par_enum.h"
#include "tools/motor_wizard/wizard_parameter.h"
#include "tools/motor_wizard/wizard_value.h"

namespace tav {

class TMotWizManager;

// The items of the loaded definition as one procedure of the motor wizard reads and writes them.
// A procedure looks up every item it needs before it changes any, so that a definition lacking
// one raises "<procedure>: wizard item '<name>' not found" and leaves all items as they were.
class TWizItems {
 public:
  TWizItems(TMotWizManager& manager, std::string procedure)
      : manager_(manager), procedure_(std::move(procedure)) {}

  // The wizard value or parameter of the name and kind; a missing one or one of another kind
  // raises.
  TWizValDouble& Number(const std::string& name) const;
  TWizValString& Text(const std::string& name) const;
  TWizParDouble& Par(const std::string& name) const;
  TWizParEnum& Choice(const std::string& name) const;
  // The same for an item the definition may leave out: nullptr (or 0) when it does.
  TWizValDouble* OptionalNumber(const std::string& name) const;
  double NumberOrZero(const std::string& name) const;
  TWizParDouble* OptionalPar(const std::string& name) const;
  TWizParString* OptionalTextPar(const std::string& name) const;

  // Value := value, and ActualValue := value unless the actual values are kept.
  template <class T, class V>
  void Set(TWizParValues<T>& parameter, const V& value) const {
    parameter.Value = value;
    if (!KeepsActualValues()) parameter.ActualValue = value;
  }
  // Set, and DefValue := value.
  void SetWithDefault(TWizParDouble& parameter, double value) const;
  bool KeepsActualValues() const;

  // The value in raw steps of the unit (in SI).
  int64_t Raw(double value, int32_t uuid) const;
  // The text of the value rounded to raw steps, in "Metric".
  std::string MetricText(double value, int32_t uuid) const;
  // The value rounded to raw steps, shown in the program's unit system with the unit's caption
  // after a blank (no blank without a caption).
  std::string ShownWithCaption(double value, int32_t uuid) const;
  // The same with the caption directly after the value.
  std::string ShownWithUnit(double value, int32_t uuid) const;
  // The value rounded to raw steps, shown in the program's unit system, without a caption.
  std::string Shown(double value, int32_t uuid) const;
  // The unit's caption in the program's unit system.
  std::string ShownCaption(int32_t uuid) const;
  // A number typed in the program's unit system, in raw steps; a text that is no number raises.
  int64_t RawOfShown(const std::string& text, int32_t uuid) const;
  // Raw steps as a value in SI.
  double Scaled(int64_t raw, int32_t uuid) const;
  // The controller's maximum current (drive parameter 4100) in SI; a drive without it raises.
  double ControllerMaxCurrent() const;

  TMotWizManager& Manager() const { return manager_; }

 private:
  [[noreturn]] void Missing(const std::string& name) const;
  [[noreturn]] void OfOtherKind(const std::string& name, const char* kind) const;
  template <class T>
  T& Value(const std::string& name, const char* kind) const;
  template <class T>
  T& Parameter(const std::string& name, const char* kind) const;
  // The device unit of the UUID; without one, a unit that shows values unscaled and uncaptioned.
  const TDeviceUnit& Unit(int32_t uuid) const;

  TMotWizManager& manager_;
  std::string procedure_;
};

// Halves to the even neighbour, as every rounding of the wizard.
double RoundToInteger(double value);
// To ten decimal places.
double RoundToTenDecimals(double value);

}  // namespace tav
