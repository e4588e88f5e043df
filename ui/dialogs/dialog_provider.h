#pragma once

#include "ui/dialogs/message_dlg.h"

namespace tav {

class TColorDialog;
class TFileDialog;
class TForm;
class TPrintDialog;

// Every message box, file, print and colour dialog and modal form goes through the application's
// dialog provider, so that tests can script the answers and headless runs answer at once.
// The runtime's questions and messages (AskMessageDlg, PostShowMessage) come here too,
// through the message box handler that the application installs.
class TDialogProvider {
 public:
  virtual ~TDialogProvider() = default;
  virtual int MessageBox(const TMessageBox& box) = 0;  // the modal result of the answer
  virtual bool FileDialog(TFileDialog& dialog) = 0;    // true: dialog.FileName() was chosen
  virtual bool PrintDialog(TPrintDialog& dialog) = 0;  // true: print with its settings
  virtual bool ColorDialog(TColorDialog& dialog) = 0;  // true: dialog.Color was chosen
  virtual int ShowModal(TForm& form) = 0;              // the form's modal result
  // False where no one can answer (a run without windows): a file or print dialog that is not
  // confirmed then is no user's choice.
  virtual bool Answerable() const { return true; }
};

}  // namespace tav
