#pragma once

#include "app/forms/scan/login_line.h"

namespace tav {

// A drive found on the network: its address, MAC address, group and name.
class TETHLoginLine : public TLoginLine {
 public:
  TETHLoginLine(TComponent* owner, TWinControl& box);

  TLabel* IPLbl;
  TLabel* MACIDLbl;
  TLabel* GroupLbl;
  TLabel* DeviceNameLbl;
};

}  // namespace tav
