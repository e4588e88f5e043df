/*
 * Turns message requests into a TMessageBox and passes it to the application's dialog provider.
 * The MessageDlg overloads, ShowMessage and the posted warnings all meet in Show, which fills the
 * gaps in the box. The remaining functions map buttons and message types to results and captions.
 */
#include "ui/dialogs/message_dlg.h"

#include "runtime/message_loop.h"
#include "ui/application.h"
#include "ui/dialogs/dialog_provider.h"
#include "ui/form.h"

namespace tav {

namespace {
int Show(TMessageBox box) {
  TApplication& application = RequireApplication();
  if (box.Caption.empty()) box.Caption = application.Title();
  // An empty set gets OK before the default is checked, since the check below needs at least one
  // button to choose from.
  if (box.Buttons == 0) box.Buttons = mbOK;
  // A default outside the set is replaced: mbOK asked for with Yes and No gives Yes.
  if (!(box.Buttons & box.DefaultButton)) box.DefaultButton = DefaultButtonOf(box.Buttons);
  return application.Dialogs().MessageBox(box);
}
}  // namespace

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  return MessageDlg(text, type, buttons, DefaultButtonOf(buttons));
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
               TMsgDlgBtn default_button) {
  return Show({MsgDlgTypeCaption(type), text, type, buttons, default_button});
}

void ShowMessage(const std::string& text) { MessageDlg(text, mtCustom, mbOK); }

TReport WindowWarning(const TForm& window) {
  // The title is copied now and the window is not captured, so the report can run after the window
  // is destroyed.
  return [title = window.Caption()](const std::string& text) {
    PostToLoopThread([title, text] { Show({title, text, mtWarning, mbOK, mbOK}); });
  };
}

int ModalResultOf(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return mrYes;
    case mbNo:
      return mrNo;
    case mbOK:
      return mrOk;
    case mbCancel:
      return mrCancel;
    case mbAbort:
      return mrAbort;
    case mbRetry:
      return mrRetry;
    case mbIgnore:
      return mrIgnore;
    case mbAll:
      return mrAll;
    case mbNoToAll:
      return mrNoToAll;
    case mbYesToAll:
      return mrYesToAll;
    // Help answers no question, so it has no closing result.
    case mbHelp:
      return mrNone;
  }
  return mrNone;
}

std::string ButtonCaption(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return "&Yes";
    case mbNo:
      return "&No";
    case mbOK:
      return "OK";
    case mbCancel:
      return "Cancel";
    case mbAbort:
      return "&Abort";
    case mbRetry:
      return "&Retry";
    case mbIgnore:
      return "&Ignore";
    case mbAll:
      return "&All";
    case mbNoToAll:
      return "N&o to All";
    case mbYesToAll:
      return "Yes to &All";
    case mbHelp:
      return "&Help";
  }
  return "";
}

std::string MsgDlgTypeCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirmation";
    case mtCustom:
      return "";
  }
  return "";
}

}  // namespace tav
