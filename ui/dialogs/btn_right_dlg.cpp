/*
 * Builds a fixed-size form with a number field and OK and Cancel buttons, and keeps the number
 * within limits given at run time. Init must run before the form is shown, because both limits
 * start at 0. The field itself accepts the full int range; the limits are compared when focus
 * leaves it, in ValueSpeExit.
 */
#include "ui/dialogs/btn_right_dlg.h"

#include <limits>

#include "ui/dialogs/message_dlg.h"

namespace tav {

TBtnRightDlg::TBtnRightDlg(TComponent* owner) : TForm(owner) {
  SetName("BtnRightDlg");
  SetCaption("Dialog");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(388, 85);

  Bevel1 = new TPanel(this);
  Bevel1->BevelOuter = bvLowered;
  Bevel1->SetBounds(8, 8, 281, 69);
  Bevel1->SetParent(this);
  LabelText = new TLabel(this);
  LabelText->SetBounds(16, 32, 190, 17);
  LabelText->SetParent(Bevel1);
  ValueSpe = new TSpinEdit(this);
  ValueSpe->SetBounds(208, 28, 65, 24);
  ValueSpe->SetParent(Bevel1);
  ValueSpe->OnExit = [this](TComponent&) { ValueSpeExit(); };
  // Zeroing the key consumes Enter, so it does not go on to press the default button OK.
  ValueSpe->OnKeyDown = [](TComponent&, uint16_t& key, TShiftState) {
    if (key == VK_RETURN) key = 0;
  };

  OKBtn = new TButton(this);
  OKBtn->SetCaption("OK");
  OKBtn->SetBounds(300, 8, 75, 25);
  OKBtn->Default = true;
  OKBtn->ModalResult = mrOk;
  OKBtn->SetParent(this);
  CancelBtn = new TButton(this);
  CancelBtn->SetCaption("Cancel");
  CancelBtn->SetBounds(300, 38, 75, 25);
  CancelBtn->Cancel = true;
  CancelBtn->ModalResult = mrCancel;
  CancelBtn->SetParent(this);
}

// The maximum comes before the minimum in the parameters, and swapping them compiles without
// complaint.
void TBtnRightDlg::Init(int start_value, int maximum, int minimum, const std::string& caption,
                        const std::string& label_text) {
  SetCaption(caption);
  LabelText->SetCaption(label_text);
  minimum_ = minimum;
  maximum_ = maximum;
  // The field takes any number the user types, so that leaving it can name the limit passed.
  ValueSpe->SetRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  ValueSpe->SetValue(start_value);
}

void TBtnRightDlg::ValueSpeExit() {
  const int value = ValueSpe->Value();
  // Both limits are allowed values: with 1 to 10, 10 stays, while 12 brings the message and
  // becomes 10.
  if (value > maximum_) {
    MessageDlg("Value is too large. Max value is " + std::to_string(maximum_), mtError, mbOK);
    ValueSpe->SetValue(maximum_);
    ValueSpe->SetFocus();
  } else if (value < minimum_) {
    MessageDlg("Value is too small. Min value is " + std::to_string(minimum_), mtError, mbOK);
    ValueSpe->SetValue(minimum_);
    ValueSpe->SetFocus();
  }
}

}  // namespace tav
