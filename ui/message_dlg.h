#pragma once

#include <cstdint>
#include <string>

namespace tav {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of a message box; a set of them is their bits or-ed together.
enum TMsgDlgBtn : uint16_t {
  mbYes = 1,
  mbNo = 2,
  mbOK = 4,
  mbCancel = 8,
  mbAbort = 16,
  mbRetry = 32,
  mbIgnore = 64,
  mbAll = 128,
  mbNoToAll = 256,
  mbYesToAll = 512,
  mbHelp = 1024,
};
using TMsgDlgButtons = uint16_t;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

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
// default button, which headless runs take, is OK, else Yes, else the first of the set.
// Call it on the GUI thread: it runs a nested loop in which the main scheduler keeps stepping.
// Raises when there is no application object.
//   if (MessageDlg("Overwrite the file?", mtConfirmation, mbYesNo) == mrYes) ...
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
void ShowMessage(const std::string& text);  // one OK button, the application's title as caption

int ModalResultOf(TMsgDlgBtn button);
std::string ButtonCaption(TMsgDlgBtn button);  // "OK", "&Yes", ...
// "Warning", "Error", ...; mtCustom has none and shows the application's title.
std::string MsgDlgTypeCaption(TMsgDlgType type);

}  // namespace tav
