/*
 * Adds an Ethernet row's labels to the base row, in column order, because Cells returns them in
 * the order they were added.
 */
#include "app/forms/scan/eth_login_line.h"

namespace tav {

TETHLoginLine::TETHLoginLine(TComponent* owner, TWinControl& box)
    : TLoginLine(owner, box, 575, 685) {
  IPLbl = AddLabel(65);
  IPLbl->SetWidth(88);
  MACIDLbl = AddLabel(155);
  MACIDLbl->SetWidth(135);
  GroupLbl = AddLabel(295);
  GroupLbl->SetWidth(60);
  DeviceNameLbl = AddLabel(360);
  DeviceNameLbl->SetWidth(210);
}

}  // namespace tav
