/*
 * Hands the text to the loop's thread and looks up the handler only there, when the message is
 * shown.
 */
#include "runtime/show_message.h"

#include "runtime/debug/debug_manager.h"
#include "runtime/message_dlg_handler.h"
#include "runtime/message_loop.h"

namespace tav {

namespace {
void ShowMessage(const std::string& text) {
  if (const TMessageDlgHandler handler = MessageDlgHandler()) {
    handler(text, mtCustom, mbOK, mbOK);
  } else {
    DebugError(text);
  }
}
}  // namespace

void PostShowMessage(const std::string& text) {
  // Captured by value, as the caller's string may be gone by then.
  PostToLoopThread([text] { ShowMessage(text); });
}

}  // namespace tav
