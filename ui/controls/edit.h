#pragma once

#include "ui/win_control.h"

namespace tav {

// A one-line text field. Setting the text fires OnChange, as typing does. The selected
// characters (SelStart, SelLength; none: the caret stands at SelStart) follow the user; the
// standard edit commands work on them through the application's clipboard.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);  // the caret goes behind the text
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only);

  int SelStart() const { return sel_start_; }
  int SelLength() const { return sel_length_; }
  std::string SelText() const { return text_.substr(sel_start_, sel_length_); }
  void SetSelection(int start, int length);  // kept within the text
  void SelectAll() { SetSelection(0, static_cast<int>(text_.size())); }
  void CopyToClipboard() const;
  void CutToClipboard();       // not in a read-only field
  void PasteFromClipboard();   // replaces the selection; not in a read-only field
  void ClearSelection();       // not in a read-only field

  char PasswordChar = 0;  // before showing; not 0: shows that instead of each character
  int MaxLength = 0;      // before showing; above 0: the user types at most that many characters
  bool Borderless = false;  // before showing; no frame, as an editor over a list's cell
  // Never narrower than this text needs, as the longest the user types ("255" of an address).
  std::string WidthText;
  TNotifyEvent OnChange;

  void UserEditText(const std::string& text);
  void UserSelect(int start, int length);

 protected:
  bool EditsText() const override { return true; }

 private:
  std::string Truncated(const std::string& text) const;  // to MaxLength characters
  void ReplaceSelection(const std::string& text);        // as typing it
  bool read_only_ = false;
  int sel_start_ = 0;
  int sel_length_ = 0;
};

}  // namespace tav
