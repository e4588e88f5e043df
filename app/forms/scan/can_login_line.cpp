/*
 * Sets up a drive's row at 60, 140, 280 and 404, matching the form's headers.
 */
#include "app/forms/scan/can_login_line.h"

namespace tav {

TCANLoginLine::TCANLoginLine(TComponent* owner, TWinControl& box)
    : TLoginLine(owner, box, 280, 404) {
  MACIDLbl = AddLabel(60);
  MACIDLbl->SetWidth(70);
  DeviceNameLbl = AddLabel(140);
  DeviceNameLbl->SetWidth(130);
}

}  // namespace tav
