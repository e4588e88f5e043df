/*
 * Jogs an axis from four buttons and shows the demand position as the service reports it. Setup
 * has to supply the service and the texts first, because FormShow connects the client to the
 * service's provider; FormClose disconnects it. jog_state_ links the buttons to the timer: a mouse
 * press takes one step and starts the timer, each tick repeats the state, and StopJog ends both.
 * result_code_ carries the outcome into the modal result on closing.
 */
#include "edition/forms/setup/zeb_teach_form.h"

#include <string>

#include "edition/service/zeb_service.h"
#include "script/composites/sl_dictionary.h"
#include "ui/keys.h"

namespace tav {

namespace {
constexpr int kJogInterval = 150;

// The sign gives the direction, and a fast step is ten times a slow one. At one step per 150 ms,
// holding the slow forward button asks for about 1000 / 0.15 = 6667 units a second.
int32_t JogStep(TZebJogState state) {
  switch (state) {
    case jsBackSlow:
      return -1000;
    case jsBackFast:
      return -10000;
    case jsForwardSlow:
      return 1000;
    case jsForwardFast:
      return 10000;
    case jsNone:
      break;
  }
  return 0;
}
}  // namespace

TZebTeachForm::TZebTeachForm(TComponent* owner) : TForm(owner) {
  SetName("ZebTeachForm");
  SetCaption("Teaching position");
  SetBorderStyle(bsDialog);
  SetClientSize(320, 176);
  Label1 = new TLabel(this);
  Label1->SetCaption("Actual Position:");
  Label1->SetBounds(12, 12, 120, 17);
  Label1->SetParent(this);
  ActPosLabel = new TLabel(this);
  TFont bold = ActPosLabel->Font();
  bold.Style |= fsBold;
  ActPosLabel->SetFont(bold);
  ActPosLabel->SetBounds(140, 12, 168, 17);
  ActPosLabel->SetParent(this);
  Picture = new TImage(this);
  Picture->SetBounds(12, 36, 296, 48);
  Picture->SetParent(this);
  BackFast = NewJogButton(12, "<<", jsBackFast);
  BackSlow = NewJogButton(88, "<", jsBackSlow);
  ForwardSlow = NewJogButton(164, ">", jsForwardSlow);
  ForwardFast = NewJogButton(240, ">>", jsForwardFast);
  RunReqChk = new TCheckBox(this);
  RunReqChk->SetCaption("Manual");
  RunReqChk->SetBounds(12, 140, 120, 19);
  RunReqChk->OnClick = [this](TComponent&) { RunReqChkClick(); };
  RunReqChk->SetParent(this);
  OKBtn = new TButton(this);
  OKBtn->SetCaption("OK");
  OKBtn->SetBounds(152, 138, 75, 25);
  OKBtn->Default = true;
  OKBtn->ModalResult = mrOk;
  OKBtn->OnClick = [this](TComponent&) { result_code_ = mrOk; };
  OKBtn->SetParent(this);
  CancelBtn = new TButton(this);
  CancelBtn->SetCaption("Cancel");
  CancelBtn->SetBounds(233, 138, 75, 25);
  CancelBtn->Cancel = true;
  CancelBtn->ModalResult = mrCancel;
  CancelBtn->OnClick = [this](TComponent&) { result_code_ = mrCancel; };
  CancelBtn->SetParent(this);
  Timer1 = new TTimer(this);
  Timer1->SetInterval(kJogInterval);
  Timer1->SetEnabled(false);
  Timer1->OnTimer = [this](TComponent&) { Step(jog_state_); };
  OnShow = [this](TComponent&) { FormShow(); };
  OnClose = [this](TComponent&, TCloseAction&) { FormClose(); };
  OnDeactivate = [this](TComponent&) { StopJog(); };
  client_.OnUpdate = [this](TServiceClient&) { ServiceUpdated(); };
}

TButton* TZebTeachForm::NewJogButton(int left, const char* caption, TZebJogState state) {
  auto* button = new TButton(this);
  button->SetCaption(caption);
  button->SetBounds(left, 96, 68, 28);
  button->OnMouseDown = [this, state](TComponent&, TMouseButton, TShiftState, int, int) {
    // The first step comes at once, without waiting for a tick. If it raises, the handler is left
    // before the timer starts; the test after it keeps the timer off if the jog was stopped during
    // the step.
    Step(state);
    if (jog_state_ == jsNone) return;
    Timer1->SetEnabled(true);
  };
  button->OnMouseUp = [this](TComponent&, TMouseButton, TShiftState, int, int) { StopJog(); };
  button->OnKeyUp = [this, state](TComponent&, uint16_t& key, TShiftState) {
    if (key != VK_RETURN) return;
    Step(state);
    // Enter takes a single step, so the state is cleared and nothing is left to repeat.
    jog_state_ = jsNone;
  };
  button->SetParent(this);
  return button;
}

void TZebTeachForm::Setup(TZebService& service, TSLDictionary& texts) {
  service_ = &service;
  texts_ = &texts;
}

void TZebTeachForm::FormShow() {
  CenterOverOwner();
  // Preset on each showing, so that an mrOk from an earlier one cannot survive a close by the
  // title bar.
  result_code_ = mrCancel;
  if (!client_.IsConnected()) client_.Connect(service_->Provider());
  RunReqChk->SetChecked(service_->ControlWord & 0x0001);
  Label1->SetCaption(texts_->GetString("TeachActPos"));
  SetCaption(texts_->GetString("TeachDlgTitle"));
  RunReqChk->SetCaption(texts_->GetString("EnableReq"));
  UpdateButtons();
}

void TZebTeachForm::FormClose() {
  StopJog();
  client_.Disconnect();
  SetModalResult(result_code_);
}

void TZebTeachForm::ServiceUpdated() {
  if (!(service_->UpdateFlags & zuStatus)) return;
  std::string value;
  std::string unit;
  service_->GetDemandPosText(value, unit);
  ActPosLabel->SetCaption(value + " " + unit);
}

void TZebTeachForm::Step(TZebJogState state) {
  jog_state_ = state;
  if (state == jsNone) return;
  try {
    service_->Jog(JogStep(state));
  } catch (...) {
    // Without this the timer would send the failing request again at every tick; the rethrow still
    // passes the error on.
    StopJog();
    throw;
  }
}

void TZebTeachForm::StopJog() {
  jog_state_ = jsNone;
  Timer1->SetEnabled(false);
}

void TZebTeachForm::RunReqChkClick() {
  const uint16_t word = service_->ControlWord;
  // Bit 0 follows the check box, bits 1 to 3 are kept and the higher bits are sent as 0. Checked,
  // 0x0016 becomes 0x0007; unchecked, 0x0017 becomes 0x0006.
  service_->SetControlWord(RunReqChk->Checked() ? (word & 0x000F) | 0x0001 : word & 0x000E);
}

void TZebTeachForm::UpdateButtons() {
  for (TButton* button : {BackFast, BackSlow, ForwardSlow, ForwardFast}) button->SetEnabled(true);
}

}  // namespace tav
