#include "ui/controls/edit.h"

namespace tav {

TEdit::TEdit(TComponent* owner) : TWinControl(owner, ckEdit) { SetBounds(0, 0, 121, 23); }

void TEdit::SetText(const std::string& text) {
  if (text == text_) return;
  SetControlText(text);
  if (OnChange) OnChange(*this);
}

void TEdit::SetReadOnly(bool read_only) {
  if (read_only == read_only_) return;
  read_only_ = read_only;
  Changed(asReadOnly);
}

void TEdit::UserEditText(const std::string& text) {
  if (text == text_) return;
  text_ = text;  // the peer shows it already
  if (OnChange) OnChange(*this);
}

}  // namespace tav
