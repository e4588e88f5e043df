/*
 * Forwards login progress and questions to the installed windows; without them the calls still
 * work, so callers need no test of their own.
 */
#include "device/login/login_windows.h"

#include "runtime/msg_dlg_types.h"

namespace tav {

TLoginWindows* LoginWindows = nullptr;

void ClearLoginInfo() {
  if (LoginWindows) LoginWindows->ClearInfo();
}

void AddLoginInfoLine(const std::string& line) {
  if (LoginWindows) LoginWindows->AddInfoLine(line);
}

void AppendLoginInfoText(const std::string& text) {
  if (LoginWindows) LoginWindows->AppendInfoText(text);
}

int AskLoginQuestion(const TLoginQuestion& question) {
  if (LoginWindows) return LoginWindows->Ask(question);
  // The substitute answer follows the kind of question, so the caller gets one that the box itself
  // could have given.
  return question.YesNo ? mrNo : mrOk;
}

}  // namespace tav
