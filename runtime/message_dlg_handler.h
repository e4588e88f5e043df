#pragma once

#include <functional>
#include <string>

#include "runtime/msg_dlg_types.h"

namespace tav {

// Asks the user with a modal message box of a kind, a set of buttons and the one of them that
// answers when no one can (a run without windows); the application installs it. It runs on the
// message loop's thread and gives the modal result of the answer.
// Core code asks its questions through AskMessageDlg and shows its messages through
// PostShowMessage (runtime/show_message.h).
using TMessageDlgHandler = std::function<int(const std::string& text, TMsgDlgType type,
                                             TMsgDlgButtons buttons, TMsgDlgBtn default_button)>;
void SetMessageDlgHandler(TMessageDlgHandler handler);
// The installed handler (a copy: it may install another while its box is shown), or an empty
// one.
TMessageDlgHandler MessageDlgHandler();

// The answer of the installed handler; mrNone when none is installed, as nobody can answer.
// Without a default button, the set's (DefaultButtonOf).
int AskMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
int AskMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                  TMsgDlgBtn default_button);

}  // namespace tav
