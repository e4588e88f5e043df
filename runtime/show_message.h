#pragma once

#include <functional>
#include <string>

namespace tav {

// Shows the user a plain message box; the application installs it. It runs on the message
// loop's thread.
using TShowMessageHandler = std::function<void(const std::string& text)>;
void SetShowMessageHandler(TShowMessageHandler handler);

// Shows a message from any thread without waiting for the user: the text is posted to the
// message loop's thread, so that a worker thread never stalls on a dialog. Without a loop the
// handler runs at once; without a handler the text goes to the debug log as an error.
void PostShowMessage(const std::string& text);

}  // namespace tav
