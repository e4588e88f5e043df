/*
 * Makes the controls of one row and moves, shows or hides them together. The row owns them, but
 * their parent is the scroll box, so the row itself has no place on screen and must pass each
 * change on to its controls.
 */
#include "app/forms/scan/login_line.h"

namespace tav {

TLoginLine::TLoginLine(TComponent* owner, TWinControl& box, int user_left, int password_left)
    : TComponent(owner), box_(box) {
  LoginChk = MakeCheckBox();
  UserIDEdt = MakeEdit(user_left);
  UserIDEdt->SetText("USER");
  PasswordEdt = MakeEdit(password_left);
  PasswordEdt->PasswordChar = '*';
}

TCheckBox* TLoginLine::MakeCheckBox() {
  auto* check = new TCheckBox(this);
  check->SetBounds(8, 0, 30, 19);
  check->SetParent(&box_);
  controls_.push_back(check);
  return check;
}

TEdit* TLoginLine::MakeEdit(int left) {
  auto* edit = new TEdit(this);
  edit->SetBounds(left, 0, 100, 21);
  edit->SetParent(&box_);
  controls_.push_back(edit);
  return edit;
}

TLabel* TLoginLine::AddLabel(int left) {
  auto* label = new TLabel(this);
  label->SetBounds(left, 2, 100, 17);
  label->SetParent(&box_);
  controls_.push_back(label);
  labels_.push_back(label);
  return label;
}

// The order is built here because controls_ holds both edits before the labels. An Ethernet row
// gives 1 + 4 + 2 = 7 cells, one for each header.
std::vector<TControl*> TLoginLine::Cells() const {
  std::vector<TControl*> cells{LoginChk};
  cells.insert(cells.end(), labels_.begin(), labels_.end());
  cells.push_back(UserIDEdt);
  cells.push_back(PasswordEdt);
  return cells;
}

// Left and width are kept, so only the height on the page changes.
void TLoginLine::SetTop(int top) {
  for (TControl* control : controls_) {
    const bool label = control->Kind() == ckLabel;  // labels sit a little lower, by the text
    control->SetBounds(control->Left(), top + (label ? 2 : 0), control->Width(),
                       control->Height());
  }
}

void TLoginLine::SetVisible(bool visible) {
  for (TControl* control : controls_) control->SetVisible(visible);
}

}  // namespace tav
