/*
 * Edits a minimum and a maximum as text and keeps the last accepted pair as numbers. SetValues
 * fills the edits and stores the position to compare with; the close query then parses and checks
 * the texts, and can keep the form open. The getters read the stored pair, not the edits.
 */
#include "ui/dialogs/min_max_editor.h"

#include "runtime/exception.h"
#include "runtime/text/number_text.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

TLabel* AddLabel(TForm* form, const std::string& caption, int left, int top) {
  auto* label = new TLabel(form);
  label->SetCaption(caption);
  label->SetBounds(left, top, 30, 17);
  label->SetParent(form);
  return label;
}

TEdit* AddEdit(TForm* form, int top) {
  auto* edit = new TEdit(form);
  edit->SetBounds(48, top, 113, 24);
  edit->SetParent(form);
  return edit;
}

}  // namespace

TMinMaxEditor::TMinMaxEditor(TComponent* owner) : TForm(owner) {
  SetName("MinMaxEditor");
  SetCaption("Edit Scroll Bar");
  SetBorderStyle(bsDialog);
  BorderIcons = 0;
  SetPosition(poScreenCenter);
  SetClientSize(203, 126);

  MaxLabel = AddLabel(this, "Max", 8, 16);
  MaxEdit = AddEdit(this, 12);
  MaxUnitLabel = AddLabel(this, "mm", 168, 16);
  MinLabel = AddLabel(this, "Min", 8, 52);
  MinEdit = AddEdit(this, 48);
  MinUnitLabel = AddLabel(this, "mm", 168, 52);

  OKButton = new TButton(this);
  OKButton->SetCaption("OK");
  OKButton->SetBounds(16, 88, 75, 25);
  OKButton->ModalResult = mrOk;
  OKButton->SetParent(this);
  CancelButton = new TButton(this);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetBounds(112, 88, 75, 25);
  CancelButton->ModalResult = mrCancel;
  CancelButton->SetParent(this);

  OnCloseQuery = [this](TComponent&, bool& can_close) { FormCloseQuery(can_close); };
}

// The pair is stored as well as shown, so after Cancel the getters still return the values given
// here.
void TMinMaxEditor::SetValues(double minimum, double maximum, double actual_position) {
  minimum_ = minimum;
  maximum_ = maximum;
  actual_position_ = actual_position;
  MinEdit->SetText(FloatToStr(minimum));
  MaxEdit->SetText(FloatToStr(maximum));
}

void TMinMaxEditor::SetUnits(const std::string& unit_text) {
  MinUnitLabel->SetCaption(unit_text);
  MaxUnitLabel->SetCaption(unit_text);
}

bool TMinMaxEditor::ReadReal(TEdit& edit, double& value) {
  try {
    // A failed conversion throws before the assignment, so value keeps what it held.
    value = StrToFloat(edit.Text());
    return true;
  } catch (const Exception&) {
    MessageDlg("\"" + edit.Text() + "\" is not a valid floating point value.", mtError, mbOK);
    edit.SetFocus();
    edit.SelectAll();
    return false;
  }
}

void TMinMaxEditor::FormCloseQuery(bool& can_close) {
  // Closing with another result skips the checks, so bad text in an edit cannot block Cancel.
  if (ModalResult() != mrOk) return;
  double minimum = 0;
  double maximum = 0;
  // The maximum is not read when the minimum fails, so one attempt brings one message and the
  // focus stays on the first bad edit.
  if (!ReadReal(*MinEdit, minimum) || !ReadReal(*MaxEdit, maximum)) {
    can_close = false;
    return;
  }
  if (minimum > maximum) {
    MessageDlg("Min Value is larger than Max Value.", mtError, mbOK);
    can_close = false;
    return;
  }
  // The ends belong to the range: for 0 to 40, position 40 passes silently and 50 asks. An answer
  // other than OK keeps the form open for changes.
  if ((actual_position_ < minimum || actual_position_ > maximum) &&
      MessageDlg("Actual Position out of defined range. Drive will move to the border.",
                 mtWarning, mbOKCancel) != mrOk) {
    can_close = false;
    return;
  }
  // Stored only after the last check, so a refused OK leaves the earlier pair whole.
  minimum_ = minimum;
  maximum_ = maximum;
}

}  // namespace tav
