#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "edition/forms/setup/zeb_setup_form.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/group_box.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_button.h"

namespace tav {

class TDeviceUnit;
class TSLDictionary;
class TUnitManager;
class TZebService;

// What the two actuator dialogs share: homing, in-target window, cooling and the external
// position sensor, with their checks. Positions show in the current unit system, the sensor
// resolution always in Metric. Without the sensor values (the reduced drive variant) the dialog
// starts from no sensor, count direction 0 and resolution 10.
class TZebActSetupForm : public TZebSetupForm {
 public:
  explicit TZebActSetupForm(TComponent* owner);

  // Shows the working copies.
  virtual void UpdateView();

  TGroupBox* HomingModeGrBox;
  TRadioButton* RadioHomeIn;
  TRadioButton* RadioHomeOut;
  TGroupBox* PosMonitoringGrBox;
  TLabel* InTargetPosRangeLbl;
  TEdit* InTargetPosRangeEdt;
  TLabel* InTargetPosUnitLbl;
  TGroupBox* CoolingGrBox;
  TRadioButton* RadioFlange;
  TRadioButton* RadioFan;
  TRadioButton* RadioWater;
  TGroupBox* ExtSensorGrBox;
  TLabel* SensorTypeLbl;
  TRadioButton* RadioNone;
  TRadioButton* RadioIncremental;
  TRadioButton* RadioSinCos;
  TLabel* ResolutionLbl;
  TEdit* ResolutionEdt;
  TLabel* ResolutionUnitLbl;
  TLabel* CountDirectionLbl;
  TCheckBox* CountDirectionChk;
  TButton* CancelBtn;

 protected:
  static constexpr int32_t kPositionUnit = 5;

  // Keeps the references and copies the shared values from the service.
  void CopyShared(TZebService& service, TUnitManager& units, TSLDictionary& texts);
  // The shared captions; the homing buttons show the texts of the two keys.
  void ShowSharedCaptions(const std::string& home_in_key, const std::string& home_out_key);
  // Selects the buttons of homing, cooling and sensor and ticks the count direction; a button
  // not selected before runs its handler. A homing mode other than 1 then becomes 2.
  void SelectShared();
  // Writes the shared values into the service.
  void ApplyShared();
  // A sensor button was chosen.
  virtual void SensorChosen(int32_t type);
  // The button whose handler stores value (with Modified set) and shows the working copies.
  TRadioButton* NewChoice(TWinControl& parent, int left, int top, int32_t& copy, int32_t value);
  TLabel* NewLabel(TWinControl& parent, int left, int top, int width, const std::string& caption);
  TEdit* NewEdit(TWinControl& parent, int left, int top, std::function<void()> check);
  std::string PositionText(int64_t raw) const;
  std::string PositionCaption() const;
  const TDeviceUnit& PositionUnit() const { return *position_unit_; }

  int32_t homing_mode_ = 0;
  int32_t sensor_type_ = 0;

 private:
  void InTargetPosRangeEdtExit();
  void ResolutionEdtExit();

  const TDeviceUnit* position_unit_ = nullptr;
  int32_t in_target_range_ = 0;
  int32_t cooling_ = 0;
  int32_t count_direction_ = 0;
  int32_t resolution_ = 0;
  int64_t max_in_target_range_ = 0;
  int64_t max_resolution_ = 0;
};

}  // namespace tav
