#pragma once

#include <string>

namespace tav {

// Shows a message from any thread without waiting for the user: the text is posted to the
// message loop's thread, so that a worker thread never stalls on a dialog, and shown there
// through the message box handler (runtime/message_dlg_handler.h) as a box with one OK
// button. Without a loop the box is shown at once; without a handler the text goes to the debug
// log as an error.
void PostShowMessage(const std::string& text);

}  // namespace tav
