/*
 * Implements the edit commands as actions that look up their target when they need it and hold no
 * pointer to a field. OnUpdate finds the focused edit and enables the action if CanRun agrees;
 * OnExecute finds it again and passes it to Run. Both end quietly when no edit has the focus.
 */
#include "ui/edit_action.h"

#include "runtime/clipboard.h"
#include "ui/application.h"
#include "ui/controls/edit.h"
#include "ui/form.h"
#include "ui/keys.h"

namespace tav {

namespace {

struct TEditCommandLook {
  const char* caption;
  uint16_t short_cut;
};

// Indexed by TEditCommand, so the rows must keep the order of that enum.
constexpr TEditCommandLook kLooks[] = {
    {"Cu&t", KeyShortCut('X', ssCtrl)},
    {"&Copy", KeyShortCut('C', ssCtrl)},
    {"&Paste", KeyShortCut('V', ssCtrl)},
    {"&Delete", VK_DELETE},
};

// The focused control of the active window, when it is an edit field.
TEdit* FocusedEdit() {
  const TApplication* application = Application();
  const TForm* form = application ? application->ActiveForm() : nullptr;
  TControl* control = form ? form->ActiveControl() : nullptr;
  // The check of Kind() is what makes the static_cast valid.
  return control && control->Kind() == ckEdit ? static_cast<TEdit*>(control) : nullptr;
}

}  // namespace

TEditAction::TEditAction(TActionList* list, TEditCommand command)
    : TAction(list), command_(command) {
  SetCaption(kLooks[command].caption);
  ShortCut = kLooks[command].short_cut;
  OnUpdate = [this](TComponent&) {
    const TEdit* edit = FocusedEdit();
    SetEnabled(edit && edit->Visible() && edit->Enabled() && CanRun(*edit));
  };
  OnExecute = [this](TComponent&) {
    // Looked up anew, as the focus may have moved since the last update.
    if (TEdit* edit = FocusedEdit()) Run(*edit);
  };
}

bool TEditAction::CanRun(const TEdit& edit) const {
  switch (command_) {
    case ecCopy:
      return edit.SelLength() > 0;
    case ecCut:
    case ecDelete:
      return edit.SelLength() > 0 && !edit.ReadOnly();
    case ecPaste:
      // The clipboard is asked only for a field that can be written to.
      return !edit.ReadOnly() && RequireApplication().Clipboard().HasText();
  }
  return false;
}

void TEditAction::Run(TEdit& edit) const {
  switch (command_) {
    case ecCut:
      edit.CutToClipboard();
      break;
    case ecCopy:
      edit.CopyToClipboard();
      break;
    case ecPaste:
      edit.PasteFromClipboard();
      break;
    case ecDelete:
      edit.ClearSelection();
      break;
  }
}

}  // namespace tav
