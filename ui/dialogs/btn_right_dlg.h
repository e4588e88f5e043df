#pragma once

#include <string>

#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/controls/spin_edit.h"
#include "ui/form.h"

namespace tav {

// "Dialog": asks for one whole number within a range. A number typed outside the range is
// forced back to the limit it passed, with a message, when the focus leaves the field; Enter
// in the field neither confirms the dialog nor changes the number.
class TBtnRightDlg : public TForm {
 public:
  explicit TBtnRightDlg(TComponent* owner);

  // Sets caption, question, range and start value; the caller then shows the dialog modally.
  void Init(int start_value, int maximum, int minimum, const std::string& caption,
            const std::string& label_text);
  int GetValue() const { return ValueSpe->Value(); }

  TPanel* Bevel1;
  TLabel* LabelText;
  TSpinEdit* ValueSpe;
  TButton* OKBtn;
  TButton* CancelBtn;

 private:
  void ValueSpeExit();

  int minimum_ = 0;
  int maximum_ = 0;
};

}  // namespace tav
