#include "ui/controls/edit.h"

namespace tav {

TEdit::TEdit(TComponent* owner) : TWinControl(owner, ckEdit) { SetBounds(0, 0, 121, 23); }

std::string TEdit::Truncated(const std::string& text) const {
  if (MaxLength <= 0) return text;
  int characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool starts_character = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts_character && ++characters > MaxLength) return text.substr(0, i);
  }
  return text;
}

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
  const std::string kept = Truncated(text);
  if (kept == text_) return;
  if (kept != text) {
    SetControlText(kept);
  } else {
    text_ = text;  // the peer shows it already
  }
  if (OnChange) OnChange(*this);
}

}  // namespace tav
