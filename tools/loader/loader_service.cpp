/*
 * Runs loader jobs as a state machine driven by one task. Each pass of Work makes one step: idle
 * takes the next requested client, serve calls its callback and carries out the command left
 * there, and a busy plug-in puts the job in a waiting state until its callback sets the signal.
 * Finish, Abort and errors lead through lwClosing back to lwIdle, where the old client is released
 * before the next is chosen.
 */
#include "tools/loader/loader_service.h"

#include <algorithm>
#include <exception>

#include "device/devices/device.h"
#include "device/vesk/vesk_service.h"
#include "runtime/exception.h"
#include "tools/loader/memory_reader_plugin.h"
#include "tools/loader/memory_writer_plugin.h"
#include "tools/loader/vesk_command_plugin.h"

namespace tav {

namespace {
const char kClassName[] = "TLoaderService";
}  // namespace

TLoaderService::TLoaderService(TDevice& device, TSLNamedCollection& config)
    : TDeviceService(device, config) {
  task_.OnExecute = [this](TKxTask& task) { Work(task); };
  task_.Start();
}

// The task stops first, so no step runs while the clients are let go. Each link is cleared before
// OnDisconnect, so the callback sees an unconnected client.
TLoaderService::~TLoaderService() {
  task_.Stop();
  for (TLoaderClient* client : clients_) {
    client->service_ = nullptr;
    client->state_ = lcNotConnected;
    if (client->OnDisconnect) client->OnDisconnect(*client);
  }
}

void TLoaderService::Startup(bool&) {
  if (GetServiceStatus() == ssStopped) {
    if (Device().HasService("VeskService")) {
      connection_ = dynamic_cast<TVeskService*>(&Device().GetService("VeskService"));
    }
    SetServiceStatus(connection_ ? ssStarting : ssError);
  }
  // Without a connection the status is ssError, so the first test returns before connection_ is
  // used. While the other service is not started yet, the status stays ssStarting and a later call
  // goes on from here.
  if (GetServiceStatus() != ssStarting || connection_->GetServiceStatus() != ssStarted) return;
  if (connection_->IsOnline()) CreatePlugins();
  SetServiceStatus(ssStarted);
}

void TLoaderService::ShutDown(bool&) { SetServiceStatus(ssStopped); }

void TLoaderService::Kill() { SetServiceStatus(ssStopped); }

void TLoaderService::CreatePlugins() {
  if (!plugins_.empty()) return;
  // Made online only: the drive's name, which failures give, stays as it is.
  const std::string drive = Device().DescriptiveName();
  plugins_["WriteMemory"] = std::make_unique<TMemoryWriterPlugin>(*connection_, drive, false, false);
  plugins_["WriteFlash"] = std::make_unique<TMemoryWriterPlugin>(*connection_, drive, true, false);
  plugins_["WriteFlashEnc"] = std::make_unique<TMemoryWriterPlugin>(*connection_, drive, true, true);
  plugins_["ReadMemory"] = std::make_unique<TMemoryReaderPlugin>(*connection_, drive);
  plugins_["VeskCommand"] = std::make_unique<TVeskCommandPlugin>(*connection_);
}

TLoaderDialog& TLoaderService::Dialog() {
  if (!dialog_) {
    dialog_ = std::make_unique<TLoaderDialog>(nullptr);
    dialog_->OnButton = [this] { ButtonClick(); };
  }
  return *dialog_;
}

void TLoaderService::Connect(TLoaderClient& client) {
  clients_.push_back(&client);
  client.service_ = this;
  client.state_ = lcIdle;
}

// A client that goes while it is served ends its job: the plug-in drops what it holds, and the
// records it still has to send, which the client owned, are never read.
void TLoaderService::Disconnect(TLoaderClient& client) {
  clients_.erase(std::remove(clients_.begin(), clients_.end(), &client), clients_.end());
  client.service_ = nullptr;
  client.state_ = lcNotConnected;
  if (current_ != &client) return;
  current_ = nullptr;
  // Close refuses a busy plug-in, so that one only loses its input; plugin_ stays set and Closing
  // waits until it is done.
  if (plugin_ && plugin_->IsBusy()) {
    plugin_->DropInput();
  } else if (plugin_) {
    plugin_->Close(true);
  }
  if (dialog_) dialog_->SetButtonCaption("Close");
  state_ = lwClosing;
  Wake();
}

void TLoaderService::RequestJob(TLoaderClient& client, TLoaderClient::TCallback callback) {
  // A job can be asked for only when the last one is released, so Execute from inside the
  // callback, where the state is lcCurrent, raises.
  if (client.state_ != lcIdle) throw Exception(std::string(kClassName) + ": client state error");
  client.callback_ = std::move(callback);
  client.state_ = lcRequested;
  Wake();
}

void TLoaderService::SetCurrentPlugin(const std::string& name) {
  if (plugin_ && plugin_->IsOpen()) {
    throw Exception(Format("%s.SetCurrentPlugin: plugin %s contains unprocessed data", kClassName,
                           plugin_->ClassName()));
  }
  // Cleared before the lookup, so an unknown name leaves no plug-in selected.
  plugin_ = nullptr;
  auto found = plugins_.find(name);
  if (found == plugins_.end()) {
    throw Exception(Format("%s.SetCurrentPlugin: plugin %s not found", kClassName, name.c_str()));
  }
  plugin_ = found->second.get();
}

void TLoaderService::Work(TKxTask& task) {
  waits_ = false;
  try {
    Step();
  } catch (const std::exception& error) {
    Fail(error.what());
  }
  if (waits_) Wait(task);
}

void TLoaderService::Step() {
  switch (state_) {
    case lwIdle:
      TakeNextClient();
      break;
    case lwServe:
      Serve();
      break;
    case lwWaitForPlugin:
      WaitForPlugin();
      break;
    case lwClosing:
      Closing();
      break;
    case lwError:
      EndWithError();
      break;
  }
}

// With A and B connected in that order and both asking, A goes first. A turns idle only here, just
// before the search, so it can't ask again ahead of B, which is next.
void TLoaderService::TakeNextClient() {
  if (current_) StopCurrentClient();
  for (TLoaderClient* client : clients_) {
    if (client->state_ != lcRequested) continue;
    current_ = client;
    client->state_ = lcCurrent;
    client->abort_request_ = false;
    plugin_ = nullptr;
    state_ = lwServe;
    ShowLoaderDialog();
    return;
  }
  waits_ = true;
}

void TLoaderService::Serve() {
  TLoaderClient& client = *current_;
  if (!client.callback_) {
    throw Exception("TLoaderClient.ExecuteLoaderCallback: not assigned");
  }
  client.command_ = lcNone;
  client.in_callback_ = true;
  try {
    client.callback_(client);
  } catch (...) {
    // A throw skips the switch below, so a command already given is not carried out, and Work
    // turns the exception into the job's error.
    client.in_callback_ = false;
    throw;
  }
  client.in_callback_ = false;
  switch (client.command_) {
    case lcNone:
      Fail("*** ERROR: missing client action ***");
      break;
    case lcData:
      PutData(client);
      break;
    case lcFinish:
    case lcAbort:
      if (plugin_) plugin_->Close(client.command_ == lcAbort);
      state_ = lwClosing;
      break;
  }
}

void TLoaderService::PutData(TLoaderClient& client) {
  if (!plugin_) {
    Fail("*** ERROR: no plugin selected ***");
    return;
  }
  // Opened by the first record, not on selection. If the plug-in is neither busy nor failed
  // afterwards, state_ stays lwServe and the next step asks the client for more.
  if (!plugin_->IsOpen()) plugin_->Open([this] { Wake(); });
  plugin_->PutData(client.address_, client.data_, client.length_, client.last_);
  if (plugin_->IsBusy()) {
    state_ = lwWaitForPlugin;
  } else if (plugin_->HasError()) {
    PluginFailed();
  }
}

void TLoaderService::WaitForPlugin() {
  if (!plugin_ || (!plugin_->IsBusy() && !plugin_->HasError())) {
    state_ = lwServe;
  } else if (plugin_->HasError()) {
    PluginFailed();
  } else {
    waits_ = true;
  }
}

// What the plug-in still writes may fail too: that is logged as the job's error.
void TLoaderService::Closing() {
  if (plugin_ && plugin_->IsBusy()) {
    waits_ = true;
    return;
  }
  // current_ is null when the client left during its job, and then nothing is logged.
  if (plugin_ && plugin_->HasError() && current_) {
    Dialog().AddLogLine("*** ERROR: plugin error ***");
    Dialog().AddLogLine(plugin_->ErrorText());
  }
  state_ = lwIdle;
}

void TLoaderService::EndWithError() {
  Dialog().AddLogLine(error_text_);
  if (plugin_ && plugin_->HasError()) Dialog().AddLogLine(plugin_->ErrorText());
  state_ = lwClosing;
  // A plug-in still busy stays selected, so that Closing waits for it.
  if (plugin_ && !plugin_->IsBusy()) {
    if (plugin_->IsOpen()) plugin_->Close(true);
    plugin_ = nullptr;  // its error is logged
  }
}

void TLoaderService::Fail(const std::string& text) {
  error_text_ = text;
  state_ = lwError;
}

void TLoaderService::Wait(TKxTask& task) {
  // Cleared only now that the step has looked at the state: an older Wake would otherwise end the
  // wait at once. With no timeout, each change the task must notice has to call Wake.
  signal_.SetSignal(false);
  task.WaitFor(signal_, KxInfinite);
}

void TLoaderService::StopCurrentClient() {
  if (current_->state_ != lcCurrent) {
    throw Exception(std::string(kClassName) + ".StopCurrentClient: client state error");
  }
  current_->state_ = lcIdle;
  current_ = nullptr;
  Dialog().SetButtonCaption("Close");
}

void TLoaderService::ShowLoaderDialog() {
  if (!current_) throw Exception(std::string(kClassName) + ".ShowLoaderDialog: no current client");
  TLoaderDialog& dialog = Dialog();
  dialog.SetCaption(current_->Caption());
  dialog.SetActionText("");
  dialog.ClearLog();
  dialog.SetProgress(0);
  dialog.SetButtonCaption("Abort");
  dialog.Show();
}

// Only leaves a request: the job runs on until the client's callback reads AbortRequest and gives
// Abort.
void TLoaderService::ButtonClick() {
  if (current_) {
    current_->abort_request_ = true;
  } else {
    Dialog().Hide();
  }
}

}  // namespace tav
