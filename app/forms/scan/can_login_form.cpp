/*
 * Builds the headers and result buttons of the CAN login list, whose rows AddLine puts on Panel3.
 */
#include "app/forms/scan/can_login_form.h"

namespace tav {

TCANLoginForm::TCANLoginForm(TComponent* owner) : TLoginLinesForm(owner, 520) {
  SetName("CANLoginForm");
  LoginLbl = AddHeader<TLabel>("Login", 8);
  MACIDLbl = AddHeader<TLabel>("MACID", 60);
  DeviceNameLbl = AddHeader<TLabel>("Device Name", 140);
  UserIDLbl = AddHeader<TLabel>("User ID", 280);
  PasswordLbl = AddHeader<TLabel>("Password", 404);
  LoginAll = AddButton("Login All", mrLoginAll);
  LoginSel = AddButton("Login Selected", mrYes);
  Abort = AddButton("Abort", mrAbort);
}

// GetLine casts each line to TCANLoginLine unchecked, so append no other kind of line to this
// form.
TCANLoginLine& TCANLoginForm::AddLine() {
  auto* line = new TCANLoginLine(this, *Panel3);
  Append(*line);
  return *line;
}

}  // namespace tav
