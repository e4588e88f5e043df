#pragma once

#include "app/forms/scan/login_line.h"

namespace tav {

// A drive found on the CAN bus: its node number and name.
class TCANLoginLine : public TLoginLine {
 public:
  TCANLoginLine(TComponent* owner, TWinControl& box);

  TLabel* MACIDLbl;
  TLabel* DeviceNameLbl;
};

}  // namespace tav
