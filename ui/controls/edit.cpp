/*
 * Keeps the text and selection of a one-line field under changes from code, typing and the
 * clipboard. Cutting, pasting and clearing all end in ReplaceSelection, which splices the text,
 * fires OnChange if it differs and leaves a bare caret. UserEditText and UserSelect record what
 * the user did in the peer.
 */
#include "ui/controls/edit.h"

#include <algorithm>

#include "ui/application.h"
#include "runtime/clipboard.h"

namespace tav {

TEdit::TEdit(TComponent* owner) : TWinControl(owner, ckEdit) { SetBounds(0, 0, 121, 23); }

std::string TEdit::Truncated(const std::string& text) const {
  // A Windows-1252 character is one byte.
  if (MaxLength <= 0) return text;
  return text.substr(0, static_cast<size_t>(MaxLength));
}

void TEdit::SetText(const std::string& text) {
  if (text == text_) return;
  SetControlText(text);
  sel_start_ = static_cast<int>(text_.size());
  sel_length_ = 0;
  if (OnChange) OnChange(*this);
}

void TEdit::SetReadOnly(bool read_only) {
  if (read_only == read_only_) return;
  read_only_ = read_only;
  Changed(asReadOnly);
}

void TEdit::SetSelection(int start, int length) {
  const int size = static_cast<int>(text_.size());
  // The start is clamped first because the length's limit depends on it: in a text of 5
  // characters, (3, 10) becomes start 3 and length 2.
  sel_start_ = std::clamp(start, 0, size);
  sel_length_ = std::clamp(length, 0, size - sel_start_);
  Changed(asSelection);
}

void TEdit::CopyToClipboard() const {
  if (sel_length_ > 0) RequireApplication().Clipboard().SetText(SelText());
}

void TEdit::CutToClipboard() {
  if (read_only_ || sel_length_ == 0) return;
  CopyToClipboard();
  ReplaceSelection("");
}

void TEdit::PasteFromClipboard() {
  const TClipboard& clipboard = RequireApplication().Clipboard();
  if (!read_only_ && clipboard.HasText()) ReplaceSelection(clipboard.Text());
}

void TEdit::ClearSelection() {
  if (!read_only_ && sel_length_ > 0) ReplaceSelection("");
}

void TEdit::ReplaceSelection(const std::string& text) {
  // As typing does: only what still fits goes in, the text after the selection stays.
  const size_t kept = text_.size() - sel_length_;
  // With MaxLength 10, 8 characters and 3 of them selected, kept is 5 and room is 5. If kept
  // already exceeds MaxLength, the maximum makes room 0 where the unsigned difference would wrap.
  const size_t room = MaxLength > 0 ? std::max<size_t>(MaxLength, kept) - kept : text.size();
  const std::string inserted = text.substr(0, room);
  const std::string replaced =
      text_.substr(0, sel_start_) + inserted + text_.substr(sel_start_ + sel_length_);
  const int caret = sel_start_ + static_cast<int>(inserted.size());
  if (replaced != text_) {
    SetControlText(replaced);
    if (OnChange) OnChange(*this);
  }
  // Runs even if the text stayed the same, so pasting a selection over itself still drops the
  // selection.
  SetSelection(caret, 0);
}

void TEdit::UserEditText(const std::string& text) {
  const std::string kept = Truncated(text);
  if (kept == text_) return;
  // The peer shows more than MaxLength allows, so the shortened text has to go back to it.
  if (kept != text) {
    SetControlText(kept);
  } else {
    text_ = text;  // the peer shows it already
  }
  if (OnChange) OnChange(*this);
}

void TEdit::UserSelect(int start, int length) {
  const int size = static_cast<int>(text_.size());
  sel_start_ = std::clamp(start, 0, size);
  sel_length_ = std::clamp(length, 0, size - sel_start_);
}

}  // namespace tav
