#pragma once

#include <string>

namespace tav {

// A question of the login with its details, which the user may show: Yes or No, or OK alone.
struct TLoginQuestion {
  std::string Message;
  std::string Details;  // lines ended by a carriage return
  bool YesNo = true;
};

// The two windows of a login as the services of a device being opened use them: the progress
// text of the login information window, to which they only append, and the question box with
// its details. The application installs its windows in LoginWindows; without them progress
// goes nowhere and a question is answered No (or OK). GUI thread only.
class TLoginWindows {
 public:
  virtual ~TLoginWindows() = default;

  // Starts the progress text of a new login: the last login's text goes.
  virtual void ClearInfo() = 0;
  // Starts a new line of the progress text.
  virtual void AddInfoLine(const std::string& line) = 0;
  // Appends to the last line.
  virtual void AppendInfoText(const std::string& text) = 0;
  // Shows the question modally: mrYes, mrNo or mrOk.
  virtual int Ask(const TLoginQuestion& question) = 0;
};

extern TLoginWindows* LoginWindows;

// Through LoginWindows, when installed.
void ClearLoginInfo();
void AddLoginInfoLine(const std::string& line);
void AppendLoginInfoText(const std::string& text);
int AskLoginQuestion(const TLoginQuestion& question);

}  // namespace tav
