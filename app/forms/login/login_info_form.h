#pragma once

#include <string>

#include "ui/controls/button.h"
#include "ui/controls/memo.h"
#include "ui/form.h"

namespace tav {

// "Login Info ": the progress of a device being opened, line by line; its Close button is
// enabled when the open ended, well or not.
class TLoginInfoForm : public TForm {
 public:
  explicit TLoginInfoForm(TComponent* owner);

  TMemo* Memo1;
  TButton* CloseBtn;

  void AddLine(const std::string& line) { Memo1->Lines().Add(line); }
};

}  // namespace tav
