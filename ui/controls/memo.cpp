/*
 * Passes each change of the lines on to the peer and then to OnChange. All changes arrive through
 * the handler set on lines_ in the constructor; those from UserEditText skip the peer, which would
 * otherwise get its own text back.
 */
#include "ui/controls/memo.h"

#include <algorithm>

namespace tav {

TMemo::TMemo(TComponent* owner, TControlKind kind) : TWinControl(owner, kind) {
  SetBounds(0, 0, 185, 89);
  lines_.OnChange = [this](TStringsChange change, int index) { LinesChanged(change, index); };
}

void TMemo::SetReadOnly(bool read_only) {
  if (read_only == read_only_) return;
  read_only_ = read_only;
  Changed(asReadOnly);
}

void TMemo::SetCaretLine(int line) {
  // Without lines the upper bound is held at 0, so the caret line is 0.
  caret_line_ = std::clamp(line, 0, std::max(lines_.Count() - 1, 0));
  Changed(asCaret);
}

void TMemo::UserEditText(const std::string& text) {
  user_edit_ = true;
  lines_.SetText(text);
  user_edit_ = false;
}

void TMemo::LinesChanged(TStringsChange change, int index) {
  if (!user_edit_) {
    switch (change) {
      case scReset:
        Changed(asItems);
        break;
      case scAdded:
        Changed(asItemAdded, index);
        break;
      case scChanged:
        Changed(asItem, index);
        break;
      case scDeleted:
        Changed(asItemDeleted, index);
        break;
    }
  }
  if (OnChange) OnChange(*this);
}

}  // namespace tav
