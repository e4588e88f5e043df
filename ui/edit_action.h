#pragma once

#include "ui/action_list.h"

namespace tav {

class TEdit;

enum TEditCommand { ecCut, ecCopy, ecPaste, ecDelete };

// A standard edit command (Cut, Copy, Paste, Delete with their usual captions and short cuts):
// it acts on the edit field that has the focus in the active window, and is enabled only while
// it can there (a selection to copy, cut or delete, a text on the clipboard to paste into a field
// that takes typing). A window gives it no handlers of its own.
class TEditAction : public TAction {
 public:
  TEditAction(TActionList* list, TEditCommand command);

  TEditCommand Command() const { return command_; }

 private:
  bool CanRun(const TEdit& edit) const;
  void Run(TEdit& edit) const;

  const TEditCommand command_;
};

}  // namespace tav
