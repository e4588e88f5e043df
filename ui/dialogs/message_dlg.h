#pragma once

#include <functional>
#include <string>

#include "runtime/msg_dlg_types.h"

namespace tav {

class TForm;

// One message box as the dialog provider gets it. Lines of Text break at a lone CR.
struct TMessageBox {
  std::string Caption;
  std::string Text;
  TMsgDlgType Type = mtInformation;
  TMsgDlgButtons Buttons = mbOK;
  TMsgDlgBtn DefaultButton = mbOK;  // answers headless runs
};

// Shows a modal message box through the application's dialog provider and returns the modal
// result of the button chosen (mbOK gives mrOk, mbYes mrYes, ...; see ModalResultOf); a box
// closed without a button gives mrCancel. The caption is the type's ("Warning", ...). The
// default button, which headless runs take, is the one named, else OK, else Yes, else the first
// of the set (DefaultButtonOf).
// Call it on the GUI thread: it runs a nested loop in which the main scheduler keeps stepping.
// Raises when there is no application object.
//   if (MessageDlg("Overwrite the file?", mtConfirmation, mbYesNo, mbNo) == mrYes) ...
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
               TMsgDlgBtn default_button);
void ShowMessage(const std::string& text);  // one OK button, the application's title as caption

// Tells the user what the work a window started has to say, as the window's: each text it is
// given shows in a warning box with an OK button, titled with the window's caption as it is now
// (not with a kind or the program's title, which read like a fault of the program). The box is
// posted to the message loop, so that work ending inside a task's step may report, also after
// the window is gone.
//   task->OnFinished = ReportScriptFailure(WindowWarning(*this));
using TReport = std::function<void(const std::string& text)>;
TReport WindowWarning(const TForm& window);

int ModalResultOf(TMsgDlgBtn button);
std::string ButtonCaption(TMsgDlgBtn button);  // "OK", "&Yes", ...
// "Warning", "Error", ...; mtCustom has none and shows the application's title.
std::string MsgDlgTypeCaption(TMsgDlgType type);

}  // namespace tav
