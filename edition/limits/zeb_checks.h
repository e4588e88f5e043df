#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "edition/limits/zeb_force_budget.h"
#include "edition/limits/zeb_units.h"

namespace tav {

class TSLDictionary;
class TZebService;
class TZebTable;

// The four application settings of the table.
enum class TZebSetting : uint8_t { Payload, Orientation, Voltage, ExtForce };

// The derived motion limits of the table's settings, as raw values.
struct TZebLimits {
  int32_t MaxPos = 0;                 // of the position unit
  std::optional<int32_t> MaxSpeed;    // of the speed unit, a multiple of 1000
  std::optional<int32_t> MaxAcc;      // of the acceleration unit, a multiple of 1000; none
                                      // when no mass moves
  int32_t MaxForce = 0;               // of the force unit, a multiple of 100
};

// What a configuration file or actuator definition check decided.
struct TZebFileCheck {
  enum TVerdict : uint8_t {
    Accepted,
    Ignored,  // stop without a message
    Error,    // an error box with Text
    Warning,  // a warning box with Text
    Message,  // a message box with Text (an exception's)
  };
  TVerdict Verdict = Accepted;
  std::string Text;
};

// The values of an actuator definition's "Zeb Actuator Definition" items, SI; zeros for those
// it lacks.
struct TZebActuatorData {
  double Stroke = 0;
  int32_t MotorType = 0;
  double Overlap = 0;
  double Friction = 0;
  int32_t MovedPart = 0;  // 1: the active part
  double ActiveMass = 0;
  double PassiveMass = 0;
};
// A "Data" text that is no number raises.
TZebActuatorData ReadActuatorData(const TSLDictionary& definition);

// The checks of the edition table window: the motion limits of the application settings, the
// checks of a changed setting and of a command's values against the force budget, and the
// checks of a module change. Refusals come back as the text of the box to show; "" accepts.
// The table and the drive data are read when made (again by Recalc); each check works on them
// and changes nothing. GUI thread only.
class TZebChecks {
 public:
  // The drive's values from the service's setup values, parameters and motor data.
  explicit TZebChecks(TZebService& service);
  // Values given directly, for a table outside a drive.
  TZebChecks(const TZebTable& table, const TZebDriveData& drive, TZebUnits units);

  // Reads the service's table and drive again (nothing for values given directly) and
  // recomputes the limits.
  void Recalc();
  const TZebLimits& Limits() const { return limits_; }
  // The limit's raw value with a blank and the unit's caption; "---" for none.
  std::string LimitText(TZebUnit unit, std::optional<int32_t> raw) const;
  // The index of the orientation picture in the main form's image list.
  static int32_t OrientationImage(int32_t degrees);

  // A setting about to take the raw value (of its device unit).
  std::string CheckSetting(TZebSetting setting, int64_t raw) const;
  // A command's values: "Value" of the named command type, "ExtraPayload", "SpeedPercent",
  // "MaxPressForce" (raw values of their units).
  std::string CheckPosition(const std::string& command_name, int64_t raw) const;
  std::string CheckExtraPayload(int64_t raw) const;
  static std::string CheckSpeedPercent(int64_t percent);
  std::string CheckPressForce(int64_t raw) const;

  // The largest raw force the table asks for a moved mass (SI): the payload alone and with the
  // extra payload of each move.
  int64_t RequiredForce(double moved_mass) const;
  // The largest "MaxPressForce" of the press rows, raw; 0 for none.
  int64_t MaxPressForce() const;

  // An actuator definition about to replace the drive's module: its tree name against the
  // drive's module tree names, then its stroke and force against the table.
  TZebFileCheck CheckModuleChange(const TSLDictionary& definition,
                                  const std::vector<std::string>& device_trees) const;

  const TZebForceBudget& Budget() const { return budget_; }
  const TZebUnits& Units() const { return units_; }

 private:
  // The service's drive values; the units first.
  TZebDriveData ReadDrive();
  TZebSettings TableSettings() const;
  std::string CheckSettingRange(TZebSetting setting, double value) const;
  std::string CheckLoad(TZebSetting setting, const TZebForceBudget& budget) const;
  TZebFileCheck CheckActuator(const TZebActuatorData& actuator) const;

  TZebService* service_ = nullptr;
  const TZebTable* table_;
  TZebUnits units_;
  TZebForceBudget budget_;
  TZebLimits limits_;
};

// Tree names have the form prefix, "_", device part, "_", version (which may hold further "_"
// parts). Equal names match; loosely, also names of equal prefixes whose versions agree up to
// the next "_", whatever their device parts.
bool TreeNameMatches(const std::string& a, const std::string& b, bool loose);

// A configuration file about to be loaded: its edition tree name against the drive's, then every
// tree name of its parameter items against the drive's module tree names.
TZebFileCheck CheckConfigurationFile(const TSLDictionary& configuration,
                                     const std::vector<std::string>& device_trees);

// The tree names of the device's modules, in order.
std::vector<std::string> DeviceTreeNames(TZebService& service);

}  // namespace tav
