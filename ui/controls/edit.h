#pragma once

#include "ui/win_control.h"

namespace tav {

// A one-line text field. Setting the text fires OnChange, as typing does.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only);
  void SelectAll() { Changed(asSelection); }

  char PasswordChar = 0;  // before showing; not 0: shows that instead of each character
  int MaxLength = 0;      // before showing; above 0: the user types at most that many characters
  bool Borderless = false;  // before showing; no frame, as an editor over a list's cell
  // Never narrower than this text needs, as the longest the user types ("255" of an address).
  std::string WidthText;
  TNotifyEvent OnChange;

  void UserEditText(const std::string& text);

 private:
  std::string Truncated(const std::string& text) const;  // to MaxLength characters
  bool read_only_ = false;
};

}  // namespace tav
