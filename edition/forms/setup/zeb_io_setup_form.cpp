/*
 * Supplies the parts common to the IO dialogs, while a derived class adds its own groups, the
 * debounce row and its ApplyNewSetting. The derived constructor must create that row with
 * NewTimeRow before SetupShared runs, since SetupShared writes to its controls. Times live as raw
 * working copies that CheckTime updates when an edit is left. The three check boxes have no such
 * copies: ApplyShared reads them directly when it passes the settings to the service.
 */
#include "edition/forms/setup/zeb_io_setup_form.h"

#include <string>

#include "data/units/device_unit.h"
#include "edition/service/zeb_service.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

namespace {
constexpr int32_t kTimeUnit = 4;
constexpr int32_t kDebounceTime = 8481;
constexpr int kGroupWidth = 456;
}  // namespace

TZebIOSetupForm::TZebIOSetupForm(TComponent* owner) : TZebSetupForm(owner, "IOSetupCancelMsg") {
  SetCaption("IO Setup");
  Help = new TZebHelpForm(this);
  CtrlInputGrBox = new TGroupBox(this);
  CtrlInputGrBox->SetCaption("Control Inputs");
  CtrlInputGrBox->SetBounds(8, 8, kGroupWidth, 80);
  CtrlInputGrBox->SetParent(this);
  CtrlInputUsageLbl = new TLabel(this);
  CtrlInputUsageLbl->SetCaption("Digital Control Inputs in use:");
  CtrlInputUsageLbl->SetBounds(12, 24, 200, 17);
  CtrlInputUsageLbl->SetParent(CtrlInputGrBox);
  const auto new_check = [this](int left, const char* caption) {
    auto* check = new TCheckBox(this);
    check->SetCaption(caption);
    check->SetBounds(left, 48, 80, 19);
    check->SetParent(CtrlInputGrBox);
    return check;
  };
  EnableChk = new_check(12, "Enable");
  HomeChk = new_check(100, "Home");
  InvStopChk = new_check(188, "/Stop");
  CtrlInputUsageHelpBtn = new TButton(this);
  CtrlInputUsageHelpBtn->SetCaption("Help");
  CtrlInputUsageHelpBtn->SetBounds(kGroupWidth - 87, 44, 75, 25);
  CtrlInputUsageHelpBtn->OnClick = [this](TComponent&) {
    ShowHelp("CtrlInputUsageHelpTitle", "CtrlInputUsageHelpInfo");
  };
  CtrlInputUsageHelpBtn->SetParent(CtrlInputGrBox);
  ApplyBtn = new TButton(this);
  ApplyBtn->SetCaption("OK");
  // ApplyNewSetting is virtual, so OK runs the derived dialog's version, which calls ApplyShared.
  ApplyBtn->OnClick = [this](TComponent&) { ApplyNewSetting(); };
  ApplyBtn->SetParent(this);
  CancelBtn = new TButton(this);
  CancelBtn->SetCaption("Cancel");
  CancelBtn->OnClick = [this](TComponent&) { CancelBtnClick(); };
  CancelBtn->SetParent(this);
  // The help window is shown without modality and would otherwise stay open after its dialog.
  OnClose = [this](TComponent&, TCloseAction&) { Help->Close(); };
}

void TZebIOSetupForm::NewTimeRow(TWinControl& parent, int top, TLabel*& label, TEdit*& edit,
                                 TLabel*& unit, const std::string& caption, int32_t& value,
                                 double max_seconds, const std::string& key) {
  label = new TLabel(this);
  label->SetCaption(caption);
  label->SetBounds(12, top + 3, 180, 17);
  label->SetParent(&parent);
  edit = new TEdit(this);
  edit->SetBounds(196, top, 80, 23);
  edit->SetParent(&parent);
  // edit is a reference to the caller's pointer; capturing it by name copies that pointer, and key
  // is copied as well. value is captured by reference, so the caller must pass a variable that
  // lives as long as the edit, such as a member.
  BindEdit(*edit, [this, edit, &value, max_seconds, key] { CheckTime(*edit, value, max_seconds, key); });
  unit = new TLabel(this);
  unit->SetBounds(282, top + 3, 40, 17);
  unit->SetParent(&parent);
}

void TZebIOSetupForm::PlaceButtons(int top) {
  // Both buttons line up with the groups' right edge: Cancel runs from 8 + 456 - 75 = 389 to 464
  // and OK from 302 to 377, leaving 12 between them.
  ApplyBtn->SetBounds(8 + kGroupWidth - 162, top, 75, 25);
  CancelBtn->SetBounds(8 + kGroupWidth - 75, top, 75, 25);
}

void TZebIOSetupForm::SetupShared(TZebService& service, TUnitManager& units,
                                  TSLDictionary& texts) {
  Keep(service, units, texts);
  time_unit_ = &DriveUnit(service, kTimeUnit);
  debounce_time_ = service.SetupValue(kDebounceTime);
  SetCaption(Text("IOSetupWindowTitle"));
  CtrlInputGrBox->SetCaption(Text("CtrlInputs"));
  CtrlInputUsageLbl->SetCaption(Text("CtrlInputUsage"));
  EnableChk->SetCaption(Text("EnableInput"));
  HomeChk->SetCaption(Text("HomeInput"));
  InvStopChk->SetCaption(Text("StopInput"));
  CtrlInputUsageHelpBtn->SetCaption(Text("Help"));
  DebounceTimeLbl->SetCaption(Text("DebounceTime"));
  DebounceTimeUnitLbl->SetCaption(time_unit_->GetCaption(System()));
  DebounceTimeEdt->SetText(TimeText(debounce_time_));
  ApplyBtn->SetCaption(Text("OK"));
  CancelBtn->SetCaption(Text("Cancel"));
  // Positions 0, 1 and 2 stand for enable, home and stop; ApplyShared must fill them in the same
  // order.
  EnableChk->SetChecked(service.InputUsed[0]);
  HomeChk->SetChecked(service.InputUsed[1]);
  InvStopChk->SetChecked(service.InputUsed[2]);
}

void TZebIOSetupForm::ApplyShared() {
  TZebService& service = Service();
  service.SetSetupValue(kDebounceTime, debounce_time_);
  service.InputUsed = {EnableChk->Checked(), HomeChk->Checked(), InvStopChk->Checked()};
}

std::string TZebIOSetupForm::TimeText(int32_t raw) const {
  return time_unit_->RawToText(System(), raw);
}

void TZebIOSetupForm::CheckTime(TEdit& edit, int32_t& value, double max_seconds,
                                const std::string& key) {
  const std::string kept = TimeText(value);
  const std::optional<int64_t> typed = ReadEdit(edit, *time_unit_, System(), kept);
  if (!typed) return;
  // The limit is compared in raw units. If a raw step were one millisecond, 0.5 seconds would
  // become 500: 500 is stored, while 501 and -1 are refused and the old text returns.
  const int64_t maximum = time_unit_->ScaledToRaw(usSI, max_seconds);
  if (*typed < 0) {
    Refuse(edit, Text("Min" + key + "Msg"), kept);
  } else if (*typed > maximum) {
    Refuse(edit,
           Text("Max" + key + "Msg1") + TimeText(static_cast<int32_t>(maximum)) +
               time_unit_->GetCaption(System()) + Text("Max" + key + "Msg2"),
           kept);
  } else {
    Store(value, *typed);
  }
}

void TZebIOSetupForm::ShowHelp(const std::string& title_key, const std::string& lines_key) {
  // The lines come from the dictionary entry of that name, which must be an array.
  Help->ShowPage(Text(title_key), As<TSLArray>(Texts().GetObjWithName(lines_key)));
}

}  // namespace tav
