#include "edition/forms/setup/zeb_adv_set_form.h"

#include <string>

#include "data/units/device_unit.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_table.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {
constexpr int32_t kPGainUnit = 18;
constexpr int32_t kDGainUnit = 19;
constexpr int32_t kIGainUnit = 20;
constexpr double kMaxPGain = 1000000;
constexpr double kMaxDGain = 1000;
constexpr double kMaxIGain = 1000000;
}  // namespace

// The dialog never asks before closing: Close only hides it.
TZebAdvSetForm::TZebAdvSetForm(TComponent* owner) : TZebSetupForm(owner, "") {
  SetName("ZebAdvSetForm");
  SetCaption("Advanced Settings");
  SetClientSize(336, 160);
  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetCaption("Position Control Parameters");
  GroupBox1->SetBounds(8, 8, 320, 112);
  GroupBox1->SetParent(this);
  // NewGain returns references into gains_, a fixed array, so they stay valid for the handlers as
  // long as the form exists. The index must match the order used in Setup.
  TGain& p = NewGain(0, "PGain", "P-Gain:", kPGainUnit, kMaxPGain);
  TGain& d = NewGain(1, "DGain", "D-Gain:", kDGainUnit, kMaxDGain);
  TGain& i = NewGain(2, "IGain", "I-Gain:", kIGainUnit, kMaxIGain);
  PGainLbl = p.label;
  PGainEdt = p.edit;
  PGainUnitLbl = p.unit_label;
  DGainLbl = d.label;
  DGainEdt = d.edit;
  DGainUnitLbl = d.unit_label;
  IGainLbl = i.label;
  IGainEdt = i.edit;
  IGainUnitLbl = i.unit_label;
  ApplyBtn = new TButton(this);
  ApplyBtn->SetCaption("Apply");
  ApplyBtn->SetBounds(172, 128, 75, 25);
  ApplyBtn->OnClick = [this](TComponent&) { ApplyNewSetting(); };
  ApplyBtn->SetParent(this);
  CloseBtn = new TButton(this);
  CloseBtn->SetCaption("Close");
  CloseBtn->SetBounds(253, 128, 75, 25);
  CloseBtn->OnClick = [this](TComponent&) { Close(); };
  CloseBtn->SetParent(this);
  OnShow = [this](TComponent&) {
    CenterOverOwner();
    CloseBtn->SetFocus();
  };
}

TZebAdvSetForm::TGain& TZebAdvSetForm::NewGain(int index, const std::string& key,
                                               const char* caption, int32_t unit_uuid,
                                               double max_si) {
  TGain& gain = gains_.at(index);
  const int top = 22 + 30 * index;
  gain.key = key;
  gain.unit_uuid = unit_uuid;
  gain.max_si = max_si;
  gain.label = new TLabel(this);
  gain.label->SetCaption(caption);
  gain.label->SetBounds(12, top + 3, 80, 17);
  gain.label->SetParent(GroupBox1);
  gain.edit = new TEdit(this);
  gain.edit->SetBounds(96, top, 100, 23);
  gain.edit->SetParent(GroupBox1);
  BindEdit(*gain.edit, [this, &gain] { GainChanged(gain); });
  gain.unit_label = new TLabel(this);
  gain.unit_label->SetBounds(202, top + 3, 110, 17);
  gain.unit_label->SetParent(GroupBox1);
  return gain;
}

void TZebAdvSetForm::Setup(TZebService& service, TUnitManager& units, TSLDictionary& texts) {
  Keep(service, units, texts);
  for (TGain& gain : gains_) gain.unit = &DriveUnit(service, gain.unit_uuid);
  const TZebTable& table = service.Table();
  gains_[0].value = table.PGain;
  gains_[1].value = table.DGain;
  gains_[2].value = table.IGain;
  // Set after the units are fetched: from here on UnitSystemChanged may use them.
  set_up_ = true;
  UpdateCaptions();
  UpdateUnits();
  UpdateValues();
}

void TZebAdvSetForm::UpdateCaptions() {
  SetCaption(Text("AdvWindowTitle"));
  GroupBox1->SetCaption(Text("PosCtrlPars"));
  for (TGain& gain : gains_) gain.label->SetCaption(Text(gain.key));
  ApplyBtn->SetCaption(Text("ApplyBtn"));
  CloseBtn->SetCaption(Text("CloseBtn"));
}

void TZebAdvSetForm::UpdateUnits() {
  for (TGain& gain : gains_) gain.unit_label->SetCaption(gain.unit->GetCaption(System()));
}

void TZebAdvSetForm::UpdateValues() {
  for (TGain& gain : gains_) gain.edit->SetText(GainText(gain, gain.value));
}

void TZebAdvSetForm::UnitSystemChanged() {
  if (!set_up_) return;
  UpdateUnits();
  UpdateValues();
}

std::string TZebAdvSetForm::GainText(const TGain& gain, int64_t raw) const {
  return gain.unit->RawToText(System(), raw);
}

// A text that is no number is refused with the range message as well.
void TZebAdvSetForm::GainChanged(TGain& gain) {
  const std::string kept = GainText(gain, gain.value);
  int64_t typed = 0;
  int64_t maximum = 0;
  bool in_range = false;
  try {
    // An unreadable text throws here, which leaves in_range false; the catch block then only works
    // out the maximum that the refusal message needs.
    typed = gain.unit->TextToRaw(gain.edit->Text(), System());
    // The same raw value is merely shown again in the standard format. It skips the range check,
    // so a gain the table already holds outside the limits stays.
    if (typed == gain.value) {
      gain.edit->SetText(GainText(gain, typed));
      return;
    }
    maximum = gain.unit->ScaledToRaw(usSI, gain.max_si);
    // Both ends belong to the range. If a raw step were 0.1, a limit of 1000 would be 10000 raw:
    // 10000 passes and 10001 is refused.
    in_range = typed >= 0 && typed <= maximum;
  } catch (const std::exception&) {
    maximum = gain.unit->ScaledToRaw(usSI, gain.max_si);
  }
  if (!in_range) {
    const std::string unit = gain.unit->GetCaption(System());
    Refuse(*gain.edit,
           Text(gain.key + "RangeMsg1") + "0 " + unit + Text(gain.key + "RangeMsg2") +
               GainText(gain, maximum) + " " + unit + Text(gain.key + "RangeMsg3"),
           kept);
    return;
  }
  gain.edit->SetText(GainText(gain, typed));
  // Only the working copy changes, and the table keeps its old gain until Apply. After a refusal
  // the copy is unchanged too, so Apply then sends the last accepted gain.
  gain.value = static_cast<int32_t>(typed);
}

void TZebAdvSetForm::ApplyNewSetting() {
  TZebService& service = Service();
  TZebTable& table = service.Table();
  table.PGain = gains_[0].value;
  table.DGain = gains_[1].value;
  table.IGain = gains_[2].value;
  // Comes after all three assignments, so one header write carries them together.
  service.WriteHeader();
}

}  // namespace tav
