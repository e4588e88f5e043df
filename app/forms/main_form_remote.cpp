// The main form's link to another program instance: the server's listening or the client's
// link to the server, whose drives the client uses.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "app/forms/main_form.h"
#include "comm/client/vesk_server_domain.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/remote/kx_remote_node.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "script/storage/remote_server_settings.h"

namespace tav {

namespace {
// The server's node id on the remote link, which is the domain of the messages it serves.
constexpr uint8_t kRemoteServerDomain = 22;
}  // namespace

void TMainForm::StartRemoteLink(const std::function<void()>& start) {
  try {
    start();
  } catch (const std::exception& e) {
    DebugError(e.what());
  }
}

void TMainForm::ConnectToServer() {
  VeskServerDomain = kRemoteServerDomain;
  try {
    remote_node_ = std::make_unique<TKxRemoteNode>();
    remote_node_->Connect(std::to_string(kRemoteServerDomain), "8000", options_->Parameter(2),
                          ReadRemoteConnectTimeout(program_registry_));
  } catch (const std::exception& e) {
    remote_node_.reset();  // nothing reaches the server's domain: a login fails at once
    ShowRunError(e.what());
    return;
  }
  VeskServerLink = remote_node_.get();
  link_watch_ = std::make_unique<TKxTask>("MainForm.LinkWatch");
  link_watch_->OnExecute = [this](TKxTask& task) { LinkWatchStep(task); };
  link_watch_->Start();
}

// A client without its link reaches no drive: the user hears of it once the connect has ended.
void TMainForm::LinkWatchStep(TKxTask& task) {
  TKxSignal& ended = remote_node_->ConnectEnded();
  if (!ended.State()) {
    task.WaitFor(ended, KxInfinite);
    return;
  }
  task.Stop();
  if (!remote_node_->Connected()) ShowRunError(remote_node_->Fault());
  main_signal_->SetSignal(true);
}

}  // namespace tav
