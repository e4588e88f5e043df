/*
 * Builds and runs the dialog where the user picks how inputs select a command and how outputs
 * report its execution. The constructor creates the controls with English captions; Setup then
 * loads the service's FurtherSetup values into working copies, translates the captions and checks
 * the matching radio buttons. A radio's handler goes through SelectionChosen or FeedbackChosen,
 * which stores the mode and enables the controls that go with it. ApplyNewSetting carries the
 * copies back to the service. In both directions the base class's shared step runs first.
 */
#include "edition/forms/setup/zeb_io_setup_mt_form.h"

#include <array>
#include <string>

#include "edition/service/zeb_service.h"

namespace tav {

namespace {
// Upper limits in seconds, 500 ms for the jitter filter and 10 ms for the retardation, handed to
// NewTimeRow with the matching working copy.
constexpr double kMaxJitterSeconds = 0.5;
constexpr double kMaxRetardationSeconds = 0.01;
}  // namespace

TZebIOSetupMTForm::TZebIOSetupMTForm(TComponent* owner) : TZebIOSetupForm(owner) {
  SetName("ZebIOSetupMTForm");
  SetClientSize(472, 468);
  const int width = CtrlInputGrBox->Width();
  CmdInputGrBox = new TGroupBox(this);
  CmdInputGrBox->SetCaption("Command Selection");
  CmdInputGrBox->SetBounds(8, 96, width, 208);
  CmdInputGrBox->SetParent(this);
  TriggerWithRecipeRadio =
      NewRadio(*CmdInputGrBox, 22, "5 Bit Group Selection, 8 Trigger Inputs (32x8=256 Commands)");
  TriggerWithRecipeRadio->OnClick = [this](TComponent&) { SelectionChosen(0); };
  BinaryCodedWithTriggerRadio =
      NewRadio(*CmdInputGrBox, 44, "8 Bit Coded Command No. with one Trigger");
  BinaryCodedWithTriggerRadio->OnClick = [this](TComponent&) { SelectionChosen(1); };
  BinaryCodedWithJitterFilterRadio =
      NewRadio(*CmdInputGrBox, 66, "8 Bit Coded Command No. without Trigger");
  BinaryCodedWithJitterFilterRadio->OnClick = [this](TComponent&) { SelectionChosen(2); };
  CmdSelectionHelpBtn = new TButton(this);
  CmdSelectionHelpBtn->SetCaption("Help");
  CmdSelectionHelpBtn->SetBounds(width - 87, 94, 75, 25);
  CmdSelectionHelpBtn->OnClick = [this](TComponent&) {
    ShowHelp("CmdSelectionHelpTitle", "CmdSelectionHelpInfo");
  };
  CmdSelectionHelpBtn->SetParent(CmdInputGrBox);
  NewTimeRow(*CmdInputGrBox, 96, DebounceTimeLbl, DebounceTimeEdt, DebounceTimeUnitLbl,
             "Debounce Time:", debounce_time_, kMaxDebounceSeconds, "DebounceTime");
  NewTimeRow(*CmdInputGrBox, 126, RetardationTimeLbl, RetardationTimeEdt, RetardationTimeUnitLbl,
             "Trigger Retardation Time:", retardation_time_, kMaxRetardationSeconds,
             "RetardationTime");
  NewTimeRow(*CmdInputGrBox, 156, JitterTimeLbl, JitterTimeEdt, JitterTimeUnitLbl,
             "Jitter Filter for 8 Bit Code:", jitter_time_, kMaxJitterSeconds, "JitterTime");
  FilterHelpBtn = new TButton(this);
  FilterHelpBtn->SetCaption("Help");
  FilterHelpBtn->SetBounds(width - 87, 155, 75, 25);
  FilterHelpBtn->OnClick = [this](TComponent&) {
    ShowHelp("CmdSelectionFilterHelpTitle", "CmdSelectionFilterHelpInfo");
  };
  FilterHelpBtn->SetParent(CmdInputGrBox);
  CmdExecFBGrBox = new TGroupBox(this);
  CmdExecFBGrBox->SetCaption("Command Executed Feedback");
  CmdExecFBGrBox->SetBounds(8, 312, width, 112);
  CmdExecFBGrBox->SetParent(this);
  CmdExecFBMode0 = NewRadio(*CmdExecFBGrBox, 22,
                            "8 Outputs (1st Command within group -> InPos 1, 2nd Cmd -> InPos2, ...)");
  CmdExecFBMode0->OnClick = [this](TComponent&) { FeedbackChosen(0); };
  CmdExecFBMode1 = NewRadio(*CmdExecFBGrBox, 50, "fix programmed output:");
  // NewRadio sizes a button by the width of its box; this one is cut to end at 12 + 180 = 192, so
  // that it stays clear of the combo box starting at 196.
  CmdExecFBMode1->SetBounds(12, 50, 180, 19);
  CmdExecFBMode1->OnClick = [this](TComponent&) { FeedbackChosen(1); };
  CmdExecFBFixOutput = new TComboBox(this);
  CmdExecFBFixOutput->SetBounds(196, 48, 130, 23);
  for (const char* item : {"InPos 1 (X6.9)", "InPos 2 (X6.22)", "InPos 3 (X6.10)",
                           "InPos 4 (X6.23)", "InPos 5 (X6.11)", "InPos 6 (X6.24)",
                           "InPos 7 (X6.12)", "InPos 8 (X6.25)"}) {
    CmdExecFBFixOutput->Items().Add(item);
  }
  CmdExecFBFixOutput->OnChange = [this](TComponent&) {
    // The list index counts from 0 in the order the items were added, so InPos 3 (X6.10) is stored
    // as 2.
    feedback_output_ = CmdExecFBFixOutput->ItemIndex();
    SetModified();
  };
  CmdExecFBFixOutput->SetParent(CmdExecFBGrBox);
  CmdExecFBMode2 =
      NewRadio(*CmdExecFBGrBox, 80, "Binary Coded Cmd No. (InPos 1 = Bit 0 ... InPos8 = Bit 7)");
  CmdExecFBMode2->OnClick = [this](TComponent&) { FeedbackChosen(2); };
  PlaceButtons(434);
}

// The width is taken from the parent, so the parent needs its bounds before the call. A button
// ends at 12 + width - 112 = width - 100, which leaves 13 pixels before the Help buttons at width
// - 87.
TRadioButton* TZebIOSetupMTForm::NewRadio(TWinControl& parent, int top, const char* caption) {
  auto* radio = new TRadioButton(this);
  radio->SetCaption(caption);
  radio->SetBounds(12, top, parent.Width() - 112, 19);
  radio->SetParent(&parent);
  return radio;
}

void TZebIOSetupMTForm::Setup(TZebService& service, TUnitManager& units, TSLDictionary& texts) {
  SetupShared(service, units, texts);
  retardation_time_ = service.FurtherSetup[zfRetardationTime];
  jitter_time_ = service.FurtherSetup[zfJitterTime];
  selection_mode_ = service.FurtherSetup[zfSelectionMode];
  feedback_mode_ = service.FurtherSetup[zfFeedbackMode];
  feedback_output_ = service.FurtherSetup[zfFeedbackOutput];
  CmdInputGrBox->SetCaption(Text("CmdSelection"));
  RetardationTimeLbl->SetCaption(Text("TriggerRetardationTime"));
  JitterTimeLbl->SetCaption(Text("JitterTime"));
  TriggerWithRecipeRadio->SetCaption(Text("TriggerWithRecipe"));
  BinaryCodedWithTriggerRadio->SetCaption(Text("BinaryCodedWithTrigger"));
  BinaryCodedWithJitterFilterRadio->SetCaption(Text("BinaryCodedWithJitterFilter"));
  CmdSelectionHelpBtn->SetCaption(Text("Help"));
  FilterHelpBtn->SetCaption(Text("Help"));
  CmdExecFBGrBox->SetCaption(Text("CmdExecFB"));
  CmdExecFBMode0->SetCaption(Text("CmdExecFBMode0"));
  CmdExecFBMode1->SetCaption(Text("CmdExecFBMode1"));
  CmdExecFBMode2->SetCaption(Text("CmdExecFBMode2"));
  const std::string unit_caption = DebounceTimeUnitLbl->Caption();
  RetardationTimeUnitLbl->SetCaption(unit_caption);
  JitterTimeUnitLbl->SetCaption(unit_caption);
  RetardationTimeEdt->SetText(TimeText(retardation_time_));
  JitterTimeEdt->SetText(TimeText(jitter_time_));
  // Checking a button runs its handler, which enables the rows that go with it.
  const std::array<TRadioButton*, 3> selections = {
      TriggerWithRecipeRadio, BinaryCodedWithTriggerRadio, BinaryCodedWithJitterFilterRadio};
  const std::array<TRadioButton*, 3> feedbacks = {CmdExecFBMode0, CmdExecFBMode1, CmdExecFBMode2};
  // Local copies, because the handlers run by the SetChecked calls below write selection_mode_ and
  // feedback_mode_ and could replace the loaded values before they are used.
  const int32_t selection = selection_mode_;
  const int32_t feedback = feedback_mode_;
  // Clearing first means that a stored mode outside 0 to 2 shows no choice at all instead of one
  // left from an earlier showing. The range test keeps such a value from indexing outside the
  // array.
  for (TRadioButton* radio : selections) radio->SetChecked(false);
  if (selection >= 0 && selection < 3) selections[selection]->SetChecked(true);
  for (TRadioButton* radio : feedbacks) radio->SetChecked(false);
  if (feedback >= 0 && feedback < 3) feedbacks[feedback]->SetChecked(true);
  CmdExecFBFixOutput->SetItemIndex(feedback_output_);
  // The handlers above call SetModified, so the flag is cleared last; otherwise Cancel would ask
  // about changes the user never made.
  ClearModified();
}

// Modes 0 and 1 work with a trigger and get the debounce and retardation rows; mode 2 gets the
// jitter row instead. Disabling a row leaves its working copy alone, so going from mode 2 to 0 and
// back loses no jitter time.
void TZebIOSetupMTForm::SelectionChosen(int32_t mode) {
  selection_mode_ = mode;
  SetModified();
  const bool triggered = mode != 2;
  EnableControls({DebounceTimeLbl, DebounceTimeEdt, DebounceTimeUnitLbl, RetardationTimeLbl,
                  RetardationTimeEdt, RetardationTimeUnitLbl},
                 triggered);
  EnableControls({JitterTimeLbl, JitterTimeEdt, JitterTimeUnitLbl}, !triggered);
}

// The output list matters for mode 1 alone; in modes 0 and 2 it is disabled, but feedback_output_
// keeps its value.
void TZebIOSetupMTForm::FeedbackChosen(int32_t mode) {
  feedback_mode_ = mode;
  SetModified();
  CmdExecFBFixOutput->SetEnabled(mode == 1);
}

// Values whose controls are disabled are written too: with selection mode 0 the jitter time still
// goes to the service. CloseWith comes last, so a write that raises leaves the dialog open.
void TZebIOSetupMTForm::ApplyNewSetting() {
  ApplyShared();
  TZebService& service = Service();
  service.FurtherSetup[zfJitterTime] = jitter_time_;
  service.FurtherSetup[zfRetardationTime] = retardation_time_;
  service.FurtherSetup[zfSelectionMode] = selection_mode_;
  service.FurtherSetup[zfFeedbackMode] = feedback_mode_;
  service.FurtherSetup[zfFeedbackOutput] = feedback_output_;
  CloseWith(mrOk);
}

}  // namespace tav
