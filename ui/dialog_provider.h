#pragma once

#include "ui/message_dlg.h"

namespace tav {

class TFileDialog;
class TForm;
class TPrintDialog;

// Every message box, file and print dialog and modal form goes through the application's
// dialog provider, so that tests can script the answers and headless runs answer at once.
// The runtime's messages (PostShowMessage) come here too: the application installs the
// runtime's show-message hook as a message box with one OK button.
class TDialogProvider {
 public:
  virtual ~TDialogProvider() = default;
  virtual int MessageBox(const TMessageBox& box) = 0;  // the modal result of the answer
  virtual bool FileDialog(TFileDialog& dialog) = 0;    // true: dialog.FileName() was chosen
  virtual bool PrintDialog(TPrintDialog& dialog) = 0;  // true: print with its settings
  virtual int ShowModal(TForm& form) = 0;              // the form's modal result
};

}  // namespace tav
