#pragma once

#include <string>

#include "device/login/login_windows.h"
#include "ui/component.h"

namespace tav {

class TLoginInfoForm;
class TLoginMsgForm;

// The login windows of the program: the progress goes into the memo of the login information
// window, a question into the question window. Installed in LoginWindows while it lives.
class TLoginFormWindows : public TComponent, public TLoginWindows {
 public:
  TLoginFormWindows(TComponent* owner, TLoginInfoForm& info, TLoginMsgForm& question);
  ~TLoginFormWindows() override;

  void ClearInfo() override;
  void AddInfoLine(const std::string& line) override;
  void AppendInfoText(const std::string& text) override;
  int Ask(const TLoginQuestion& question) override;

 private:
  TLoginInfoForm& info_;
  TLoginMsgForm& question_;
};

}  // namespace tav
