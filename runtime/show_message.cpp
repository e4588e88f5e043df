#include "runtime/show_message.h"

#include <mutex>

#include "runtime/debug_manager.h"
#include "runtime/message_loop.h"

namespace tav {

namespace {

std::mutex handler_lock;

TShowMessageHandler& Handler() {
  static TShowMessageHandler handler;
  return handler;
}

void ShowMessage(const std::string& text) {
  TShowMessageHandler handler;
  {
    std::lock_guard guard(handler_lock);
    handler = Handler();
  }
  if (handler) {
    handler(text);
  } else {
    DebugError(text);
  }
}

}  // namespace

void SetShowMessageHandler(TShowMessageHandler handler) {
  std::lock_guard guard(handler_lock);
  Handler() = std::move(handler);
}

void PostShowMessage(const std::string& text) {
  if (TMessageLoop* loop = MessageLoop()) {
    loop->Post([text] { ShowMessage(text); });
  } else {
    ShowMessage(text);
  }
}

}  // namespace tav
