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
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/status/status_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/remote/kx_remote_node.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "script/storage/remote_server_settings.h"
#include "ui/application.h"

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
// without a link, or when the link made ends. Its drives are lost first, so that no window shows
// their last values as live while the message waits for its answer; the message is shown outside
// the scheduler's step, so that everything else goes on meanwhile. Without windows the run ends
// only once that is told, which tells in its status.
void TMainForm::LinkWatchStep(TKxTask& task) {
  TKxSignal& connect_ended = remote_node_->ConnectEnded();
  if (!connect_ended.State()) {
    task.WaitFor(connect_ended, KxInfinite);
    return;
  }
  main_signal_->SetSignal(true);  // a run that waits for the connect's verdict goes on
  TKxSignal& link_ended = remote_node_->LinkEnded();
  if (!link_ended.State()) {
    task.WaitFor(link_ended, KxInfinite);
    return;
  }
  task.Stop();
  MarkDrivesLost();
  RequireApplication().Post([this] {
    ShowRunError(LinkFailureText(remote_node_->PeerAddress(), remote_node_->Failure()));
    link_end_told_ = true;
    main_signal_->SetSignal(true);
  });
}

void TMainForm::MarkDrivesLost() {
  TDeviceManager& devices = system_->DeviceManager();
  for (int32_t i = 0; i < devices.GetDeviceCount(); ++i) {
    TDevice& device = devices.GetDeviceAtIndex(i);
    if (!device.HasService("StatusService")) continue;
    if (auto* status = dynamic_cast<TStatusService*>(&device.GetService("StatusService"))) {
      status->DriveUnreachable();
    }
  }
}

bool TMainForm::LinkTold() const {
  return remote_node_->ConnectEnded().State() &&
         (!remote_node_->LinkEnded().State() || link_end_told_);
}

}  // namespace tav
