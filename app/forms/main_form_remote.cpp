// The main form's link to another program instance: the server's listening or the client's
// link to the server, whose drives the client uses.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "app/forms/main_form.h"
#include "comm/client/vesk_link_requests.h"
#include "comm/client/vesk_server_domain.h"
#include "comm/server/vesk_server.h"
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
  const std::string host = options_->Parameter(2);
  try {
    link_requests_ = std::make_unique<TVeskLinkRequests>(host, system_->VeskServer().Timeouts());
    remote_node_ = std::make_unique<TKxRemoteNode>();
    remote_node_->Connect(std::to_string(kRemoteServerDomain), "8000", host, *link_requests_,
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

// A client without its link reaches no drive: the user hears of it once the connect has ended
// without a link, or when the link made ends. Without windows the run ends only once that is
// told, which tells in its status.
void TMainForm::LinkWatchStep(TKxTask& task) {
  if (!connect_told_) {
    TKxSignal& connect_ended = remote_node_->ConnectEnded();
    if (!connect_ended.State()) {
      task.WaitFor(connect_ended, KxInfinite);
      return;
    }
    const bool connected = remote_node_->Connected();
    if (!connected) {
      task.Stop();
      ShowRunError(remote_node_->Fault());
    }
    connect_told_ = true;
    main_signal_->SetSignal(true);
    if (!connected) return;
  }
  TKxSignal& link_ended = remote_node_->LinkEnded();
  if (!link_ended.State()) {
    task.WaitFor(link_ended, KxInfinite);
    return;
  }
  task.Stop();
  ShowRunError(LinkClosedText(remote_node_->PeerAddress()));
  main_signal_->SetSignal(true);
}

bool TMainForm::LinkTold() const {
  return connect_told_ &&
         (link_watch_->State() == tsTerminated || !remote_node_->LinkEnded().State());
}

}  // namespace tav
