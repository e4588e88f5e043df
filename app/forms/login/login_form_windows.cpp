/*
 * Carries the progress and the questions of a login to the two forms it is given. It holds them by
 * reference, so both must outlive it. Progress piles up in the info memo until ClearInfo, while
 * Ask sets up the one question form anew each time.
 */
#include "app/forms/login/login_form_windows.h"

#include "app/forms/login/login_info_form.h"
#include "app/forms/login/login_msg_form.h"

namespace tav {

TLoginFormWindows::TLoginFormWindows(TComponent* owner, TLoginInfoForm& info,
                                     TLoginMsgForm& question)
    : TComponent(owner), info_(info), question_(question) {
  LoginWindows = this;
}

TLoginFormWindows::~TLoginFormWindows() {
  // A later instance may have taken the global over; its entry then stays.
  if (LoginWindows == this) LoginWindows = nullptr;
}

void TLoginFormWindows::ClearInfo() { info_.Memo1->Lines().Clear(); }

void TLoginFormWindows::AddInfoLine(const std::string& line) { info_.AddLine(line); }

void TLoginFormWindows::AppendInfoText(const std::string& text) {
  TStrings& lines = info_.Memo1->Lines();
  if (lines.Count() == 0) {
    lines.Add(text);
  } else {
    // The last line is rewritten whole: "Open" followed by "ed" becomes "Opened".
    lines.SetString(lines.Count() - 1, lines[lines.Count() - 1] + text);
  }
}

int TLoginFormWindows::Ask(const TLoginQuestion& question) {
  question_.Label1->SetCaption(question.Message);
  question_.Label2->SetCaption(question.Details);
  question_.Button2->SetCaption(question.YesNo ? "No" : "OK");
  question_.Button2->ModalResult = question.YesNo ? mrNo : mrOk;
  question_.Button3->SetVisible(question.YesNo);
  // Details opened for the previous question are folded again, with the caption to match.
  question_.MiddlePanel->SetVisible(false);
  question_.Button4->SetCaption("Show Details");
  const int answer = question_.ShowModal();
  // Closed another way, the question is declined.
  if (!question.YesNo) return mrOk;
  return answer == mrYes ? mrYes : mrNo;
}

}  // namespace tav
