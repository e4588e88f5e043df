/*
 * Gives the setup dialogs their common handling of texts, units, edits and closing. A derived form
 * calls Keep when it is set up; before that Text and Service raise an exception, while System
 * falls back to SI units. A typed value passes from the check bound by BindEdit through ReadEdit
 * and the form's own range test to Store, or the edit gets its old text back through Revert.
 */
#include "edition/forms/setup/zeb_setup_form.h"

#include <utility>

#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "edition/service/zeb_service.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_dictionary.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/keys.h"

namespace tav {

TZebSetupForm::TZebSetupForm(TComponent* owner, std::string cancel_key)
    : TForm(owner), cancel_key_(std::move(cancel_key)) {
  SetBorderStyle(bsDialog);
  OnShow = [this](TComponent&) { CenterOverOwner(); };
}

TSLDictionary& TZebSetupForm::Texts() const {
  if (!texts_) throw Exception(Format("%s: no language texts", Name().c_str()));
  return *texts_;
}

std::string TZebSetupForm::Text(const std::string& key) const { return Texts().GetString(key); }

void TZebSetupForm::Keep(TZebService& service, TUnitManager& units, TSLDictionary& texts) {
  service_ = &service;
  units_ = &units;
  SetTexts(texts);
}

TZebService& TZebSetupForm::Service() const {
  if (!service_) throw Exception(Format("%s: no service", Name().c_str()));
  return *service_;
}

TUnitSystem TZebSetupForm::System() const { return units_ ? units_->UnitSystem() : usSI; }

void TZebSetupForm::CloseWith(int modal_result) {
  SetModalResult(modal_result);
  Close();
}

// An unchanged dialog closes without asking; after a change, any answer but Yes keeps it open with
// its working copies intact.
void TZebSetupForm::CancelBtnClick() {
  if (modified_ && MessageDlg(Text(cancel_key_), mtConfirmation, mbYesNo) != mrYes) return;
  ApplyOldSetting();
}

// The value is narrowed to 32 bits here, so the caller has to check its range first.
void TZebSetupForm::Store(int32_t& copy, int64_t value) {
  if (value == copy) return;
  copy = static_cast<int32_t>(value);
  SetModified();
}

void TZebSetupForm::BindEdit(TEdit& edit, std::function<void()> check) {
  edit.OnExit = [check = std::move(check)](TComponent&) { check(); };
  edit.OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState) {
    if (key != VK_RETURN) return;
    key = 0;
    // Taking the focus away fires OnExit, so Enter runs the same check as leaving the edit by Tab
    // or mouse.
    SetActiveControl(nullptr);
  };
}

void TZebSetupForm::Refuse(TEdit& edit, const std::string& message, const std::string& kept_text) {
  MessageDlg(message, mtWarning, mbOK);
  Revert(edit, kept_text);
}

void TZebSetupForm::Revert(TEdit& edit, const std::string& kept_text) {
  // The text goes in first and is selected last, so that the user's next key replaces the whole
  // restored value.
  edit.SetText(kept_text);
  edit.SetFocus();
  edit.SelectAll();
}

std::optional<int64_t> TZebSetupForm::ReadEdit(TEdit& edit, const TDeviceUnit& unit,
                                               TUnitSystem system, const std::string& kept_text) {
  try {
    return unit.TextToRaw(edit.Text(), system);
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
    Revert(edit, kept_text);
    return std::nullopt;
  }
}

void TZebSetupForm::EnableControls(std::initializer_list<TControl*> controls, bool enabled) {
  for (TControl* control : controls) control->SetEnabled(enabled);
}

const TDeviceUnit& TZebSetupForm::DriveUnit(TZebService& service, int32_t uuid) {
  // A cast to a reference raises std::bad_cast when the service is of another type, so no null
  // test is needed here.
  const auto& units = dynamic_cast<const TUnitService&>(service.Device().GetService("UnitService"));
  const TDeviceUnit* unit = units.GetUnit(uuid);
  if (!unit) throw Exception(Format("The drive has no device unit %d", uuid));
  return *unit;
}

}  // namespace tav
