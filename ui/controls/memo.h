#pragma once

#include "ui/strings.h"
#include "ui/win_control.h"

namespace tav {

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// Lines of text. Any change of the lines, in code or by typing, fires OnChange.
class TMemo : public TWinControl {
 public:
  explicit TMemo(TComponent* owner) : TMemo(owner, ckMemo) {}

  TStrings& Lines() { return lines_; }
  const TStrings& Lines() const { return lines_; }
  std::string Text() const { return lines_.Text(); }
  void SetText(const std::string& text) { lines_.SetText(text); }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only);
  int CaretLine() const { return caret_line_; }
  virtual void SetCaretLine(int line);  // and scrolls it into view

  TScrollStyle ScrollBars = ssNone;  // before showing
  bool WordWrap = true;              // before showing
  TNotifyEvent OnChange;

  void UserEditText(const std::string& text);  // the whole new text

 protected:
  TMemo(TComponent* owner, TControlKind kind);
  virtual void LinesChanged(TStringsChange change, int index);
  bool WantsKey(uint16_t key) const override { return key == VK_RETURN; }
  bool EditsText() const override { return true; }

 private:
  TStrings lines_;
  bool read_only_ = false;
  int caret_line_ = 0;
  bool user_edit_ = false;  // the peer shows the change already
};

}  // namespace tav
