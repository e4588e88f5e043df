#pragma once

#include "ui/dialogs/dialog_provider.h"

namespace tav {

// Dialogs of a run without windows: each prints its text to stderr and takes the default
// answer (the default button); file, print and colour dialogs, which have no default, say that
// they cannot be shown and choose nothing.
class THeadlessDialogs : public TDialogProvider {
 public:
  int MessageBox(const TMessageBox& box) override;
  bool FileDialog(TFileDialog& dialog) override;
  bool PrintDialog(TPrintDialog& dialog) override;
  bool ColorDialog(TColorDialog& dialog) override;
  int ShowModal(TForm& form) override;
  bool Answerable() const override { return false; }
};

}  // namespace tav
