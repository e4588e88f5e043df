#pragma once

#include <vector>

#include "ui/component.h"
#include "ui/controls/check_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/win_control.h"

namespace tav {

// One drive's row of a scan's login window: a check box, labels that show the drive, and the
// login id and password to open it with. Its controls lie on the window's scroll box.
class TLoginLine : public TComponent {
 public:
  static constexpr int kFirstTop = 30;
  static constexpr int kRowHeight = 25;

  TCheckBox* LoginChk;
  TEdit* UserIDEdt;    // "USER" at first
  TEdit* PasswordEdt;  // shown as "*"

  void SetTop(int top);
  void SetVisible(bool visible);
  bool Visible() const { return LoginChk->Visible(); }
  // The row's controls in the order of the window's columns: the check box, the labels, the
  // login id and the password.
  std::vector<TControl*> Cells() const;

 protected:
  TLoginLine(TComponent* owner, TWinControl& box, int user_left, int password_left);
  TLabel* AddLabel(int left);

 private:
  TCheckBox* MakeCheckBox();
  TEdit* MakeEdit(int left);

  TWinControl& box_;
  std::vector<TControl*> controls_;
  std::vector<TControl*> labels_;
};

}  // namespace tav
