// The application pages of the configurator window: base setup, motion data, IO interface and
// sequencer.
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"

namespace tav {

namespace {

// Fills the application pages from the service's parameters and writes the user's edits back.
// UpdatePages redraws them all, and the helpers turn raw mode numbers into texts and decide which
// IO lines appear. The edit handlers compare with the service's value or parse the text first,
// then request a write and show the kept value when the input is refused. Fields with the focus
// are spared by the redraw, and the sequence buttons do nothing while an update is pending.
constexpr char kNoValue[] = "---";
constexpr int32_t kAxisName = 1000;
constexpr int32_t kSelectionMode = 8704;
constexpr int32_t kFeedbackMode = 9216;
constexpr int32_t kJitterFilterTime = 8961;
constexpr int32_t kTriggerRetardationTime = 8962;
constexpr int32_t kTriggerDebounceTime = 8963;
constexpr int32_t kCycles = 9265;

}  // namespace

void TZebConfiguratorAppForm::UpdatePages() {
  UpdateBaseSetup();
  UpdateMotionData();
  UpdateIOInterface();
  UpdateCommandStartButton();
  UpdateSequencer();
}

void TZebConfiguratorAppForm::UpdateBaseSetup() {
  // Text being typed must not be overwritten by an update; leaving the field compares it with the
  // parameter in AxisNameEdtExit.
  if (!AxisNameEdt->Focused()) AxisNameEdt->SetText(service_->GetParameterText(kAxisName));
  const bool configured = Configured();
  // Without a configured actuator these labels show the placeholder and the parameter is not read.
  // The controller type below is shown in either case.
  const auto show = [this, configured](TLabel& label, int32_t upid) {
    label.SetCaption(configured ? service_->GetParameterText(upid) : kNoValue);
  };
  show(*ActuatorNameLbl, 8240);
  show(*PSUVoltageLbl, 5002);
  show(*PayloadValueLbl, 6240);
  OrientationValueLbl->SetCaption(configured ? service_->GetParameterFloatText(6206, 0)
                                             : kNoValue);
  ControllerTypeLbl->SetCaption(service_->GetParameterText(8));
}

void TZebConfiguratorAppForm::UpdateMotionData() {
  const bool configured = Configured();
  const TZebMotionData& motion = service_->MotionData();
  MinPosValLbl->SetCaption(configured ? service_->GetParameterText(9280) : kNoValue);
  MaxPosValLbl->SetCaption(configured ? service_->GetParameterText(9281) : kNoValue);
  MaxVelValLbl->SetCaption(configured ? motion.GetMaxVelocityText(2) : kNoValue);
  MaxAccValLbl->SetCaption(configured ? motion.GetMaxAccelerationText(2) : kNoValue);
  MaxForceValLbl->SetCaption(configured ? motion.GetMaxForceText() : kNoValue);
}

std::string TZebConfiguratorAppForm::SelectionModeText() const {
  const int64_t mode = service_->GetRawParameter(kSelectionMode);
  // Modes 4 and 5 read the same for both table sizes. Mode 3 has a text for each size, while 1 and
  // 2 have one only with the large table; whatever is left gives "---".
  if (mode == 4) return "X6.15 Triggered Sequence";
  if (mode == 5) return "Auto Sequencer";
  if (service_->HasLargeTable()) {
    if (mode == 1) return Word("CmdSel_8BitCodeWithJitterFilter");
    if (mode == 2) return Word("CmdSel_8BitCodeWithTrigger");
    if (mode == 3) return Word("CmdSel_8TriggerWithGroup");
  } else if (mode == 3) {
    return Word("CmdSel_8Trigger");
  }
  return kNoValue;
}

std::string TZebConfiguratorAppForm::FeedbackText() const {
  static const char* const kFixOutputs[] = {" X6.9",  " X6.22", " X6.10", " X6.23",
                                            " X6.11", " X6.24", " X6.12", " X6.25"};
  const int64_t mode = service_->GetRawParameter(kFeedbackMode);
  if (mode == 1) return Word("CmdFB_8Outputs");
  if (mode == 2) return Word("CmdFB_BinaryCoded");
  // The range check keeps the index within the eight outputs: mode 18 gives index 2, " X6.10", and
  // mode 23 the last one, " X6.25".
  if (mode >= 16 && mode <= 23) return Word("CmdFB_FixOutput") + kFixOutputs[mode - 16];
  return kNoValue;
}

void TZebConfiguratorAppForm::SetIOLine(int line, const std::string& caption,
                                        const std::string& value, bool shown) {
  TLabel* const captions[] = {IOIntfLbl3, IOIntfLbl4, IOIntfLbl5};
  TLabel* const values[] = {IOIntfValueLbl3, IOIntfValueLbl4, IOIntfValueLbl5};
  captions[line - 3]->SetCaption(caption);
  values[line - 3]->SetCaption(value);
  captions[line - 3]->SetVisible(shown);
  values[line - 3]->SetVisible(shown);
}

void TZebConfiguratorAppForm::UpdateIOInterface() {
  const auto source = [this](const char* signal, bool from_input, const char* input) {
    // Gives the signal name followed by its input, as in "Enable: X6.1", or by the word for
    // automatic when no input drives it.
    return std::string(signal) + (from_input ? input : auto_text_);
  };
  IOIntfValueLbl1a->SetCaption(source("Enable: ", service_->IsEnableFromInput(), "X6.1"));
  IOIntfValueLbl1b->SetCaption(source("Home: ", service_->IsHomeFromInput(), "X6.14"));
  IOIntfValueLbl1c->SetCaption(source("/Stop: ", service_->IsStopFromInput(), "X6.2"));
  IOIntfLbl2->SetCaption(Word("Command_Selection_Mode") + ":");
  IOIntfValueLbl2->SetCaption(SelectionModeText());
  const std::string feedback_caption = Word("Commend_Feedback") + ":";
  const std::string feedback = FeedbackText();
  const auto timed = [this](const char* key, int32_t upid) {
    return std::pair{Word(key) + ":", service_->GetParameterText(upid)};
  };
  // The selection mode decides which times stand above the feedback line. Mode 0 shows the
  // feedback alone and mode 1 puts the jitter filter before it. The other modes show the debounce
  // time, preceded by the retardation time with the large table. Unused lines are emptied and
  // hidden.
  const int64_t mode = service_->GetRawParameter(kSelectionMode);
  if (mode == 0) {
    SetIOLine(3, feedback_caption, feedback, true);
    SetIOLine(4, "", "", false);
    SetIOLine(5, "", "", false);
  } else if (mode == 1) {
    const auto [caption, value] = timed("Jitter_Filter_Time", kJitterFilterTime);
    SetIOLine(3, caption, value, true);
    SetIOLine(4, feedback_caption, feedback, true);
    SetIOLine(5, "", "", false);
  } else if (service_->HasLargeTable()) {
    const auto [retardation, retardation_value] =
        timed("Trigger_Retardation_Time", kTriggerRetardationTime);
    const auto [debounce, debounce_value] = timed("Trigger_Debounce_Time", kTriggerDebounceTime);
    SetIOLine(3, retardation, retardation_value, true);
    SetIOLine(4, debounce, debounce_value, true);
    SetIOLine(5, feedback_caption, feedback, true);
  } else {
    const auto [debounce, debounce_value] = timed("Trigger_Debounce_Time", kTriggerDebounceTime);
    SetIOLine(3, debounce, debounce_value, true);
    SetIOLine(4, feedback_caption, feedback, true);
    SetIOLine(5, "", "", false);
  }
}

void TZebConfiguratorAppForm::UpdateSequencer() {
  // As with the axis name, a sequence being typed is left alone until the field loses the focus.
  if (!CmdSeqEdt->Focused()) CmdSeqEdt->SetText(service_->SequencerData().GetText());
  const bool unlimited = service_->IsSequenceUnlimited();
  // Set only on a difference, so an update that changes nothing leaves the box untouched; the
  // cycles value below is treated alike.
  if (SeqContChk->Checked() != unlimited) SeqContChk->SetChecked(unlimited);
  NoOfCyclesEdt->SetEnabled(!unlimited && !DriveLost());
  TFont font = NoOfCyclesEdt->Font();
  // Bold marks a cycle count that applies; an unlimited sequence shows it in normal weight. Only
  // the bold bit changes, and other styles stay.
  font.Style = unlimited ? (font.Style & ~fsBold) : (font.Style | fsBold);
  NoOfCyclesEdt->SetFont(font);
  const int cycles = static_cast<int>(service_->GetRawParameter(kCycles));
  if (NoOfCyclesEdt->Value() != cycles) NoOfCyclesEdt->SetValue(cycles);
  CycleTimeValueLbl->SetCaption(Configured() && Running()
                                    ? service_->LiveData().GetCycleTimeText("%0.3f")
                                    : kNoValue);
  for (TButton* button : {SeqStartBtn, SeqStopBtn}) {
    button->SetVisible(Running());
    // The buttons are visible while the firmware runs but can be pressed only when CanMove also
    // finds PC control, the required main state and a homed motor.
    button->SetEnabled(CanMove());
  }
}

void TZebConfiguratorAppForm::ShowRefused(TEdit& edit, const std::string& text) {
  edit.SetText(text);
  // The focus goes back to the field with the whole text selected, so the next key typed replaces
  // it.
  edit.SetFocus();
  edit.SelectAll();
}

void TZebConfiguratorAppForm::AxisNameEdtExit() {
  if (!service_ || AxisNameEdt->Text() == service_->GetParameterText(kAxisName)) return;
  // A returned text means that the input was not taken over as typed; that text goes into the
  // field.
  if (const auto kept = service_->WriteParameterFromEdit(kAxisName, AxisNameEdt->Text())) {
    ShowRefused(*AxisNameEdt, *kept);
  }
}

void TZebConfiguratorAppForm::CmdSeqEdtExit() {
  if (!service_) return;
  TZebSequencerData& sequencer = service_->SequencerData();
  // The text is parsed against the number of table entries, and a write is requested only if that
  // succeeds. Otherwise the field is set to the sequencer's own text.
  if (sequencer.ParseText(CmdSeqEdt->Text(), service_->GetEntryCount())) {
    service_->RequestSequencerWrite();
  } else {
    CmdSeqEdt->SetText(sequencer.GetText());
  }
}

void TZebConfiguratorAppForm::NoOfCyclesEdtChange() {
  // Ends the change at once when the edit already shows the service's value, which is also the
  // case after UpdateSequencer or the line below has set it.
  if (!service_ || NoOfCyclesEdt->Value() == service_->GetRawParameter(kCycles)) return;
  if (service_->WriteParameterFromEdit(kCycles, std::to_string(NoOfCyclesEdt->Value()))) {
    NoOfCyclesEdt->SetValue(static_cast<int>(service_->GetRawParameter(kCycles)));
  }
}

void TZebConfiguratorAppForm::SeqContChkClick() {
  // A click that only brings the box in line with the service writes nothing, and none is accepted
  // while an update is pending.
  if (service_ && !UpdatePending() && SeqContChk->Checked() != service_->IsSequenceUnlimited()) {
    service_->SetSequenceUnlimited(SeqContChk->Checked());
  }
}

void TZebConfiguratorAppForm::SeqStartBtnClick() {
  // The refusal comes last because it opens a message: a sequence starts only if the table was
  // read and no entry is unsent.
  if (service_ && !UpdatePending() && !SequenceRefusedNotOnDrive()) {
    service_->RequestSequenceStart();
  }
}

void TZebConfiguratorAppForm::SeqStopBtnClick() {
  // Unlike the start, a stop is not refused for unsent entries or a table not read.
  if (service_ && !UpdatePending()) service_->RequestSequenceStop();
}

}  // namespace tav
