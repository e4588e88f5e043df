#pragma once

#include "app/forms/scan/can_login_line.h"
#include "app/forms/scan/login_lines_form.h"
#include "ui/controls/label.h"

namespace tav {

// "Login": the drives a CAN scan found, each with a login id and password; the user opens all,
// the checked ones or none.
class TCANLoginForm : public TLoginLinesForm {
 public:
  explicit TCANLoginForm(TComponent* owner);

  TLabel* LoginLbl;
  TLabel* MACIDLbl;
  TLabel* DeviceNameLbl;
  TLabel* UserIDLbl;
  TLabel* PasswordLbl;
  TButton* LoginAll;  // result mrLoginAll
  TButton* LoginSel;  // result Yes
  TButton* Abort;     // result Abort

  TCANLoginLine& AddLine();
  TCANLoginLine& GetLine(int index) const { return static_cast<TCANLoginLine&>(Line(index)); }
};

}  // namespace tav
