/*
 * Keeps the one installed message box function behind a lock and puts questions to it.
 */
#include "runtime/message_dlg_handler.h"

#include <mutex>

namespace tav {

namespace {
std::mutex handler_lock;  // a message posted without a loop reads the handler on its own thread

// Built at first use, so static initialisers of other files can already install a handler.
TMessageDlgHandler& Handler() {
  static TMessageDlgHandler handler;
  return handler;
}
}  // namespace

void SetMessageDlgHandler(TMessageDlgHandler handler) {
  std::lock_guard guard(handler_lock);
  Handler() = std::move(handler);
}

TMessageDlgHandler MessageDlgHandler() {
  std::lock_guard guard(handler_lock);
  return Handler();
}

int AskMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  return AskMessageDlg(text, type, buttons, DefaultButtonOf(buttons));
}

int AskMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                  TMsgDlgBtn default_button) {
  // The lock is free again before the handler runs, so an open box does not block other threads
  // that ask.
  const TMessageDlgHandler handler = MessageDlgHandler();
  return handler ? handler(text, type, buttons, default_button) : mrNone;
}

}  // namespace tav
