#pragma once

#include "ui/dialogs/dialog_provider.h"

namespace tav {

// Dialogs of a run without windows: each prints its text to stderr and takes the default
// answer (the default button; file and print dialogs are cancelled).
class THeadlessDialogs : public TDialogProvider {
 public:
  int MessageBox(const TMessageBox& box) override;
  bool FileDialog(TFileDialog& dialog) override;
  bool PrintDialog(TPrintDialog& dialog) override;
  bool ColorDialog(TColorDialog& dialog) override;
  int ShowModal(TForm& form) override;
};

}  // namespace tav
