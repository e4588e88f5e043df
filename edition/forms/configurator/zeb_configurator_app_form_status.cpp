// The status and control areas of the configurator window: the drive's state and message,
// PC or IO control, Enable, Home and /Stop, and jogging.
#include <cstdio>

#include "edition/configurator/zeb_configurator_service.h"
#include "edition/configurator/zeb_text.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "ui/keys.h"

namespace tav {

namespace {

// The warning scans below look at bits 0 to 15 of the word and ignore anything above.
constexpr int kWarningBits = 16;
constexpr int kStateBit = 14;  // a warning whose text depends on the main state
constexpr int kErrorMainState = 4;

// Tries the bits from 0 upwards, so 0x0014 gives 2. The result 0 also stands for "none set", which
// is why UpdateStatus calls this only for a word other than zero.
int LowestBit(int64_t word) {
  for (int bit = 0; bit < kWarningBits; ++bit) {
    if ((word >> bit) & 1) return bit;
  }
  return 0;
}

// The set bit after the current one, from there up to the top and then from bit 0; the current
// one when no other is set.
int NextBit(int64_t word, int current) {
  // Steps 1 to 15 reach each other bit once, and the modulo wraps past the top. With word 0x0005
  // and current 2, bits 3 to 15 are clear, then step 14 gives (2 + 14) % 16 = 0, which is set.
  for (int step = 1; step < kWarningBits; ++step) {
    const int bit = (current + step) % kWarningBits;
    if ((word >> bit) & 1) return bit;
  }
  return current;
}

// Works on a copy of the font and changes only the bold flag, so other styles such as italic stay.
void SetBold(TRadioButton& radio, bool bold) {
  TFont font = radio.Font();
  font.Style = bold ? (font.Style | fsBold) : (font.Style & ~fsBold);
  radio.SetFont(font);
}

void SetChecked(TCheckBox& box, bool checked) {
  if (box.Checked() != checked) box.SetChecked(checked);
}

// Names where a signal comes from: "Enable (X6.1)" when the input supplies it, otherwise the
// automatic text in the brackets.
std::string SourceText(const char* signal, bool from_input, const char* input,
                       const std::string& automatic) {
  return std::string(signal) + " (" + (from_input ? input : automatic) + ")";
}

}  // namespace

void TZebConfiguratorAppForm::UpdateControl() {
  const bool pc = service_->IsPCControl();
  // The bold style below is read back from the buttons, so the selection has to be right before
  // it.
  if (pc && !PCControlRadio->Checked()) PCControlRadio->SetChecked(true);
  if (!pc && !IOControlRadio->Checked()) IOControlRadio->SetChecked(true);
  SetBold(*PCControlRadio, PCControlRadio->Checked());
  SetBold(*IOControlRadio, IOControlRadio->Checked());
  SetChecked(*EnableChk, service_->IsEnable());
  SetChecked(*HomeChk, service_->IsHome());
  SetChecked(*StopChk, service_->IsStop());
  if (!pc) {
    // The inputs last read are not shown as the drive's while it is lost.
    const TZebLiveData& live = service_->LiveData();
    const bool answers = !DriveLost();
    SetChecked(*IOEnableChk, answers && live.IsEnableInputSet());
    SetChecked(*IOHomeChk, answers && live.IsHomeInputSet());
    SetChecked(*IOStopChk, answers && live.IsStopInputSet());
    IOEnableLbl->SetCaption(
        SourceText("Enable", service_->IsEnableFromInput(), "X6.1", auto_text_));
    IOHomeLbl->SetCaption(SourceText("Home", service_->IsHomeFromInput(), "X6.14", auto_text_));
    IOStopLbl->SetCaption(SourceText("/Stop", service_->IsStopFromInput(), "X6.2", auto_text_));
  }
  // The input boxes and their labels exist for the user only under IO control; under PC control
  // they are hidden as well as disabled.
  for (TControl* io : std::initializer_list<TControl*>{IOEnableChk, IOHomeChk, IOStopChk,
                                                       IOEnableLbl, IOHomeLbl, IOStopLbl}) {
    io->SetVisible(!pc);
    // The check boxes stay disabled even under IO control, because they mirror the drive's inputs;
    // only the labels are enabled.
    io->SetEnabled(io->Kind() != ckCheckBox && !pc);
  }
  for (TLabel* label : {PCEnableLbl, PCHomeLbl, PCStopLbl}) label->SetEnabled(pc);
  for (TButton* jog : {JogNNBtn, JogNBtn, JogPBtn, JogPPBtn}) {
    jog->SetVisible(Running());
    jog->SetEnabled(CanMove());
  }
  // Ends a running jog as soon as moving is no longer possible; otherwise Timer1 would go on
  // requesting steps.
  if (!Running() || !CanMove()) StopJog();
}

void TZebConfiguratorAppForm::UpdateStatus() {
  ActStateValueLbl->SetCaption(service_->GetStateText());
  const TZebLiveData& live = service_->LiveData();
  // The kind shown so far is kept because the steps below depend on the change: a new message is
  // treated differently from one that lasts.
  const TMessageKind before = message_kind_;
  message_kind_ = mkNone;
  if (Running()) {
    // An error takes precedence: in this state the warning word is not even read, so the two kinds
    // are never shown together.
    if (live.MainState() == kErrorMainState) {
      message_kind_ = mkError;
      error_code_ = live.ErrorCode();
    } else {
      warning_word_ = live.WarningWord();
      if (warning_word_ != 0) message_kind_ = mkWarning;
    }
  }
  // The walk through the warnings starts at the lowest bit when a warning appears or follows an
  // error. While it lasts, the bit is left to the blink timer: 0x0012 starts with bit 1 and goes
  // on to bit 4, and resetting it here would hold the display at bit 1.
  if (message_kind_ == mkWarning && before != mkWarning) warning_bit_ = LowestBit(warning_word_);
  // Only the step from no message to some message is drawn at once. A change between error and
  // warning appears with the next tick of the timer, which is already running.
  if (message_kind_ != mkNone && before == mkNone) {
    ShowStatusMessage();
    BlinkTimer->SetEnabled(true);
  }
  // Without a configuration or a running drive the values would be meaningless, so they are
  // blanked and nothing below is read.
  if (!Configured() || !Running()) {
    for (TLabel* value : {HomedflagValueLbl, InPositionflagValueLbl, ActCmdValueLbl,
                          ActPosValueLbl, DemPosValueLbl, TargetPosValueLbl}) {
      value->SetCaption("");
    }
    return;
  }
  HomedflagValueLbl->SetCaption(live.IsHomed() ? true_text_ : false_text_);
  InPositionflagValueLbl->SetCaption(live.InTargetPosition() ? true_text_ : false_text_);
  ActCmdValueLbl->SetCaption(live.ActualCommand() == 0 ? no_command_text_
                                                       : std::to_string(live.ActualCommand()));
  const std::string actual = live.GetActualPositionText("%0.2f");
  ActPosValueLbl->SetCaption(actual);
  const bool moving = live.InMotionState();
  // Outside a motion state the demand and target fields repeat the actual position, so all three
  // show the same text at standstill.
  DemPosValueLbl->SetCaption(moving ? live.GetDemandPositionText("%0.2f") : actual);
  TargetPosValueLbl->SetCaption(moving ? live.GetTargetPositionText("%0.2f") : actual);
}

void TZebConfiguratorAppForm::BlinkTimerOnTimer() {
  if (message_kind_ == mkNone) {
    BlinkTimer->SetEnabled(false);
    return;
  }
  blink_phase_ ^= 1;
  // The bit advances only when the phase turns to 1, so each warning text stays for two ticks, one
  // with each of the two images.
  if (blink_phase_ == 1 && message_kind_ == mkWarning) {
    warning_bit_ = NextBit(warning_word_, warning_bit_);
  }
  ShowStatusMessage();
}

void TZebConfiguratorAppForm::ShowStatusMessage() {
  const bool error = message_kind_ == mkError;
  const bool warning = message_kind_ == mkWarning;
  ErrorImage->SetVisible(error && blink_phase_ == 1);
  ErrorImage2->SetVisible(error && blink_phase_ == 0);
  WarnImage->SetVisible(warning && blink_phase_ == 1);
  WarnImage2->SetVisible(warning && blink_phase_ == 0);
  StatusMsgLbl->SetVisible(message_kind_ != mkNone);
  StatusMsgDetailsLbl->SetVisible(message_kind_ != mkNone);
  if (error) {
    char code[16];
    // Four upper-case hex digits of the low 16 bits: code 42 becomes "002A", giving the caption
    // ending "002Ah" and the text key "ZebErrorMsg_002Ah".
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(error_code_ & 0xFFFF));
    StatusMsgLbl->SetCaption(error_text_ + " " + code + "h");
    StatusMsgDetailsLbl->SetCaption(ZebText(std::string("ZebErrorMsg_") + code + "h"));
  } else if (warning) {
    StatusMsgLbl->SetCaption(warning_text_);
    std::string key = "ZebWarningMsg_Bit_" + std::to_string(warning_bit_);
    const int32_t state = service_ ? service_->LiveData().MainState() : 0;
    // In main state 1, bit 14 uses the key "ZebWarningMsg_Bit_14_State_1"; in a state without a
    // text of its own, such as 5, it keeps "ZebWarningMsg_Bit_14".
    if (warning_bit_ == kStateBit && (state == 0 || state == 1 || state == 14)) {
      key += "_State_" + std::to_string(state);
    }
    StatusMsgDetailsLbl->SetCaption(ZebText(key));
  }
}

void TZebConfiguratorAppForm::IntfSelRadioClick(TRadioButton& radio) {
  if (!service_ || UpdatePending()) return;
  // Either button may report the click, so its state is turned into "PC control wanted": PC
  // selected and IO deselected both give true.
  const bool pc = &radio == PCControlRadio ? radio.Checked() : !radio.Checked();
  if (pc != service_->IsPCControl()) service_->SetPCControl(pc);
}

// Sends only a value that differs from the service's. When UpdateControl sets the box to the
// service's own value, a click handler run by that therefore sends nothing back. Home and Stop
// below work the same way.
void TZebConfiguratorAppForm::EnableChkClick() {
  if (service_ && !UpdatePending() && EnableChk->Checked() != service_->IsEnable()) {
    service_->SetEnable(EnableChk->Checked());
  }
}

void TZebConfiguratorAppForm::HomeChkClick() {
  if (service_ && !UpdatePending() && HomeChk->Checked() != service_->IsHome()) {
    service_->SetHome(HomeChk->Checked());
  }
}

void TZebConfiguratorAppForm::StopChkClick() {
  if (service_ && !UpdatePending() && StopChk->Checked() != service_->IsStop()) {
    service_->SetStop(StopChk->Checked());
  }
}

namespace {
// The sign is the direction. A button that is none of the three compared counts as the coarse step
// backwards, which is JogNNBtn.
double StepOf(const TZebConfiguratorAppForm& form, const TButton& button) {
  if (&button == form.JogPBtn) return TZebConfiguratorAppForm::kFineStep;
  if (&button == form.JogPPBtn) return TZebConfiguratorAppForm::kCoarseStep;
  if (&button == form.JogNBtn) return -TZebConfiguratorAppForm::kFineStep;
  return -TZebConfiguratorAppForm::kCoarseStep;
}
}  // namespace

// The first step is requested with the press itself; Timer1 then repeats the same step until
// StopJog.
void TZebConfiguratorAppForm::JogBtnMouseDown(TButton& button) {
  if (!service_) return;
  jog_step_ = StepOf(*this, button);
  service_->RequestJog(jog_step_);
  Timer1->SetEnabled(true);
}

void TZebConfiguratorAppForm::JogBtnMouseUp() { StopJog(); }

// Releasing the Return key gives a single step. It neither sets jog_step_ nor starts the timer, so
// nothing has to be stopped afterwards.
void TZebConfiguratorAppForm::JogBtnKeyUp(TButton& button, uint16_t key) {
  if (service_ && key == VK_RETURN) service_->RequestJog(StepOf(*this, button));
}

// A tick during a pending update is skipped, not queued; the next one tries again with the same
// step.
void TZebConfiguratorAppForm::Timer1OnTimer() {
  if (service_ && jog_step_ != 0 && !UpdatePending()) service_->RequestJog(jog_step_);
}

// A jog ends with the press, and also when the window loses the mouse's release: deactivated,
// hidden, or its buttons disabled or hidden.
void TZebConfiguratorAppForm::StopJog() {
  // The zero step makes a tick that still arrives do nothing, even apart from the disabled timer.
  jog_step_ = 0;
  Timer1->SetEnabled(false);
}

void TZebConfiguratorAppForm::CmdStartBtnClick() {
  // The refusal check comes last, so it runs only when a start could otherwise be requested.
  if (service_ && !UpdatePending() && !RefusedNotOnDrive()) {
    service_->RequestEntryStart(selected_number_);
  }
}

void TZebConfiguratorAppForm::EStopBtnClick() {
  if (service_ && !UpdatePending()) service_->RequestEmergencyStop();
}

}  // namespace tav
