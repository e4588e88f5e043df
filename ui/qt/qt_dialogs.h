#pragma once

#include "ui/dialogs/dialog_provider.h"

namespace tav {

// Qt's message box, file, print and colour dialogs, and the forms' own modal loop. Every one runs in
// the application's loop, never in a loop of Qt's, so that the main scheduler keeps stepping.
class TQtDialogs : public TDialogProvider {
 public:
  int MessageBox(const TMessageBox& box) override;
  bool FileDialog(TFileDialog& dialog) override;
  bool PrintDialog(TPrintDialog& dialog) override;
  bool ColorDialog(TColorDialog& dialog) override;
  int ShowModal(TForm& form) override;
};

}  // namespace tav
