#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "edition/forms/setup/zeb_act_setup_form.h"
#include "ui/controls/image.h"

namespace tav {

// The actuator setup of a motor: besides the shared values the mounting, the stroke geometry
// (work stroke, gap to the hard stop, slider home position) checked against the motor's allowed
// span, and the friction. Notation of the checks: L span length, Z span centre, H = L / 2
// (truncated), WS work stroke, SH and G the slider home position and gap of the homing mode.
class TZebActSetupMPMotorForm : public TZebActSetupForm {
 public:
  explicit TZebActSetupMPMotorForm(TComponent* owner);

  void Setup(TZebService& service, TUnitManager& units, TSLDictionary& texts);
  void UpdateView() override;
  // The stroke lies inside the allowed span.
  bool FinalStrokeCheck() const;
  // Applies when the stroke check holds, else asks first.
  void OKBtnClick();
  void ApplyNewSetting() override;

  TGroupBox* MotorMountingGrBox;
  TImage* MountingImage;
  TRadioButton* RadioMovingSlider;
  TRadioButton* RadioMovingStator;
  TImage* ImageHomingMovingSlider;
  TImage* ImageHomingMovingStator;
  TGroupBox* StrokeGrBox;
  TImage* StrokeMovingSliderIn;
  TImage* StrokeMovingSliderOut;
  TImage* StrokeMovingStatorIn;
  TImage* StrokeMovingStatorOut;
  TLabel* WorkStrokeLbl;
  TEdit* WorkStrokeEdt;
  TLabel* WorkStrokeUnitLbl;
  TLabel* GapLbl;
  TEdit* GapEdt;
  TLabel* GapUnitLbl;
  TGroupBox* SHGrBox;
  TImage* SHMovingSliderIn;
  TImage* SHMovingSliderOut;
  TImage* SHMovingStatorIn;
  TImage* SHMovingStatorOut;
  TLabel* SHLbl;
  TEdit* SHEdt;
  TLabel* SHUnitLbl;
  TGroupBox* FrictionGrBox;
  TLabel* DryFrictionLbl;
  TEdit* DryFrictionEdt;
  TLabel* DryFrictionUnitLbl;
  TLabel* ViscFrictionLbl;
  TEdit* ViscFrictionEdt;
  TLabel* ViscFrictionUnitLbl;
  TButton* OKBtn;

 protected:
  void SensorChosen(int32_t type) override;

 private:
  TImage* NewPicture(TWinControl& parent, int width, int height);
  void WorkStrokeEdtExit();
  void GapEdtExit();
  void SHEdtExit();
  // The dry and viscous friction checks: from 0 to max_si of the unit.
  void CheckFriction(TEdit& edit, int32_t& value, const TDeviceUnit& unit, double max_si,
                     const std::string& key);
  // A warning whose text is key "1", the limit, the unit caption and key "2".
  void Warn(const std::string& key, int64_t limit);
  bool HomingIn() const { return homing_mode_ == 1; }
  int64_t Half() const { return span_length_ / 2; }

  static const std::array<std::pair<int32_t, int32_t TZebActSetupMPMotorForm::*>, 10>
      kMotorValues;

  const TDeviceUnit* force_unit_ = nullptr;
  const TDeviceUnit* viscous_unit_ = nullptr;
  int64_t min_work_stroke_ = 0;
  int32_t work_stroke_ = 0;
  int32_t span_length_ = 0;
  int32_t span_centre_ = 0;
  int32_t mounting_ = 0;
  int32_t home_in_ = 0;
  int32_t home_out_ = 0;
  int32_t gap_in_ = 0;
  int32_t gap_out_ = 0;
  int32_t dry_friction_ = 0;
  int32_t viscous_friction_ = 0;
};

}  // namespace tav
