#include "runtime/message_dlg_handler.h"

namespace tav {

namespace {
TMessageDlgHandler& Handler() {
  static TMessageDlgHandler handler;
  return handler;
}
}  // namespace

void SetMessageDlgHandler(TMessageDlgHandler handler) { Handler() = std::move(handler); }

int AskMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  // A copy: the handler may install another while its box is shown.
  const TMessageDlgHandler handler = Handler();
  return handler ? handler(text, type, buttons) : mrNone;
}

}  // namespace tav
