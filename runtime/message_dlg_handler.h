#pragma once

#include <functional>
#include <string>

#include "runtime/msg_dlg_types.h"

namespace tav {

// Asks the user with a modal message box of a kind and a set of buttons; the application
// installs it. It runs on the message loop's thread and gives the modal result of the answer.
// Core code asks its questions through AskMessageDlg and shows its messages through
// PostShowMessage (runtime/show_message.h).
using TMessageDlgHandler =
    std::function<int(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)>;
void SetMessageDlgHandler(TMessageDlgHandler handler);
// The installed handler (a copy: it may install another while its box is shown), or an empty
// one.
TMessageDlgHandler MessageDlgHandler();

// The answer of the installed handler; mrNone when none is installed, as nobody can answer.
int AskMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

}  // namespace tav
