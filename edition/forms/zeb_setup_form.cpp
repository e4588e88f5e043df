/*
 * Carries the behaviour shared by the setup dialogs: bound edits mark the dialog modified and run
 * their check, and closing sets the modal result first. SetTexts must come before any call of
 * Text, which raises without texts.
 */
#include "edition/forms/zeb_setup_form.h"

#include <utility>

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

std::string TZebSetupForm::Text(const std::string& key) const {
  if (!texts_) throw Exception(Format("%s: no language texts", Name().c_str()));
  return texts_->GetString(key);
}

void TZebSetupForm::CloseWith(int modal_result) {
  SetModalResult(modal_result);
  Close();
}

void TZebSetupForm::CancelBtnClick() {
  // Text is asked for only after a change, so an unmodified dialog closes without needing any
  // language texts.
  if (modified_ && MessageDlg(Text(cancel_key_), mtConfirmation, mbYesNo) != mrYes) return;
  ApplyOldSetting();
}

void TZebSetupForm::BindEdit(TEdit& edit, std::function<void()> check) {
  edit.OnExit = [this, check = std::move(check)](TComponent&) {
    // Set before the check, so a refused value still counts as a change although Refuse puts the
    // old text back.
    SetModified();
    check();
  };
  edit.OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState) {
    if (key != VK_RETURN) return;
    key = 0;
    SetActiveControl(nullptr);
  };
}

void TZebSetupForm::Refuse(TEdit& edit, const std::string& message, const std::string& kept_text) {
  MessageDlg(message, mtWarning, mbOK);
  edit.SetText(kept_text);
  edit.SetFocus();
  edit.SelectAll();
}

}  // namespace tav
