#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/services/device_service.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "runtime/text/format.h"
#include "tools/loader/loader_client.h"
#include "tools/loader/loader_dialog.h"
#include "tools/loader/loader_plugin.h"

namespace tav {

class TVeskService;

// The service states of a job.
enum TLoaderWorkState : uint8_t {
  lwIdle = 0,
  lwServe = 1,          // calls the client
  lwWaitForPlugin = 2,  // a block or command is on the wire
  lwClosing = 3,        // the plug-in finishes what it holds
  lwError = 4,
};

// "LoaderService": moves a client's data records to and from the drive through plug-ins chosen
// by name ("WriteMemory", "WriteFlash", "WriteFlashEnc", "ReadMemory", "VeskCommand"; none on an
// offline device), one client's job at a time in the order the clients connected, and shows the
// job in its loader dialog. Any error while a job is served, a refused client operation
// included, ends the job with its text in the dialog's log. Freed, it ends the job in hand and
// disconnects its clients. GUI thread only.
class TLoaderService : public TDeviceService {
 public:
  TLoaderService(TDevice& device, TSLNamedCollection& config);
  ~TLoaderService() override;

  void Startup(bool& busy) override;
  void ShutDown(bool& busy) override;
  void Kill() override;

  TLoaderDialog& Dialog();  // created on first use
  TLoaderWorkState WorkState() const { return state_; }
  const TLoaderClient* CurrentClient() const { return current_; }

 private:
  friend class TLoaderClient;
  struct TNameLess {
    bool operator()(const std::string& a, const std::string& b) const {
      return CompareText(a, b) < 0;
    }
  };

  void Connect(TLoaderClient& client);
  void Disconnect(TLoaderClient& client);
  void RequestJob(TLoaderClient& client, TLoaderClient::TCallback callback);
  void SetCurrentPlugin(const std::string& name);

  void CreatePlugins();
  void Work(TKxTask& task);
  void Step();
  void TakeNextClient();
  void Serve();
  void PutData(TLoaderClient& client);
  void WaitForPlugin();
  void Closing();
  void EndWithError();
  void Fail(const std::string& text);
  void PluginFailed() { Fail("*** ERROR: plugin error ***"); }
  void Wait(TKxTask& task);
  void Wake() { signal_.SetSignal(true); }
  void StopCurrentClient();
  void ShowLoaderDialog();
  void ButtonClick();

  TVeskService* connection_ = nullptr;
  std::vector<TLoaderClient*> clients_;  // in connection order
  TLoaderClient* current_ = nullptr;
  std::map<std::string, std::unique_ptr<TLoaderPlugin>, TNameLess> plugins_;
  TLoaderPlugin* plugin_ = nullptr;
  std::unique_ptr<TLoaderDialog> dialog_;
  std::string error_text_;
  TLoaderWorkState state_ = lwIdle;
  bool waits_ = false;  // the step ends in a wait for the signal
  TKxSignal signal_;
  TKxTask task_{"LoaderService.Create"};
};

}  // namespace tav
