#pragma once

#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/form.h"

namespace tav {

// "Connection Lost": tells that a drive no longer answers as before and asks whether to keep
// trying. "Go Offline" (the default button) ends with mrCancel, "Retry" with mrRetry.
class TConnectionLostDlg : public TForm {
 public:
  explicit TConnectionLostDlg(TComponent* owner);

  TLabel* MsgLabel;
  TButton* GoOfflineBtn;
  TButton* RetryBtn;
};

}  // namespace tav
