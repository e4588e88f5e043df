#pragma once

#include <string>

#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/form.h"

namespace tav {

// "Dialog": asks for one line of text. The caller sets the caption and InputText, calls Execute
// and reads InputText back, which only OK changes.
class TInputDialog : public TForm {
 public:
  explicit TInputDialog(TComponent* owner);

  TEdit* EdInpStr;
  TButton* OKBtn;
  TButton* CancelBtn;

  std::string InputText;

  bool Execute();  // true when closed with OK

 private:
  void FormShow(TComponent& sender);
  void FormClose(TComponent& sender, TCloseAction& action);
};

}  // namespace tav
