#pragma once

#include <cstdint>

#include "edition/forms/setup/zeb_io_setup_form.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/radio_button.h"

namespace tav {

// The IO setup of the full drive variant: the control inputs in use, how the inputs select a
// command (with its debounce, trigger retardation and jitter filter times) and how the outputs
// tell that a command was executed.
class TZebIOSetupMTForm : public TZebIOSetupForm {
 public:
  explicit TZebIOSetupMTForm(TComponent* owner);

  void Setup(TZebService& service, TUnitManager& units, TSLDictionary& texts);
  void ApplyNewSetting() override;

  TGroupBox* CmdInputGrBox;
  TRadioButton* TriggerWithRecipeRadio;
  TRadioButton* BinaryCodedWithTriggerRadio;
  TRadioButton* BinaryCodedWithJitterFilterRadio;
  TButton* CmdSelectionHelpBtn;
  TLabel* RetardationTimeLbl;
  TEdit* RetardationTimeEdt;
  TLabel* RetardationTimeUnitLbl;
  TLabel* JitterTimeLbl;
  TEdit* JitterTimeEdt;
  TLabel* JitterTimeUnitLbl;
  TButton* FilterHelpBtn;
  TGroupBox* CmdExecFBGrBox;
  TRadioButton* CmdExecFBMode0;
  TRadioButton* CmdExecFBMode1;
  TRadioButton* CmdExecFBMode2;
  TComboBox* CmdExecFBFixOutput;

 private:
  TRadioButton* NewRadio(TWinControl& parent, int top, const char* caption);
  void SelectionChosen(int32_t mode);
  void FeedbackChosen(int32_t mode);

  int32_t retardation_time_ = 0;
  int32_t jitter_time_ = 0;
  int32_t selection_mode_ = 0;
  int32_t feedback_mode_ = 0;
  int32_t feedback_output_ = 0;
};

}  // namespace tav
