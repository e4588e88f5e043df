#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TDeviceService;
class TServiceClient;
class TServiceItem;
class TServiceJob;

// What a provider does.
enum TServiceProviderState : uint8_t {
  psIdle = 0,
  psRunningJob = 1,
  psServing = 2,
  psClientWaiting = 3,  // the served client waits
  psUpdating = 4,       // the update procedure
};

// Serialises the work of a service for its users: clients and jobs wait in one first-in
// first-out queue and are taken one at a time by the task "ServiceProvider" on the main
// scheduler. A served client is called once per step until it waits or releases its turn. An
// update requested meanwhile runs when the provider is next idle, before the next queued item:
// every connected client's OnUpdate, the last connected first, then the provider's. What a
// client's, a job's or an update's handler raises is shown to the user in a message box and never
// stops the provider; a raising client loses its turn. GUI thread only.
class TServiceProvider {
 public:
  using TJobEvent = std::function<void(TServiceJob& job, bool& handled)>;

  // The service it works for, or none (the device manager's provider).
  explicit TServiceProvider(TDeviceService* owner = nullptr);
  ~TServiceProvider();  // disconnects every client and frees the queued jobs
  TServiceProvider(const TServiceProvider&) = delete;
  TServiceProvider& operator=(const TServiceProvider&) = delete;

  // The operations of clients and jobs, called by them. Misuse raises "<class>.<operation>: ...".
  void ClientConnect(TServiceClient& client);
  void ClientDisconnect(TServiceClient& client);  // releases it first when queued or served
  void ClientRequest(TServiceClient& client);
  void ClientWait(TServiceClient& client, int32_t milliseconds);
  void ClientContinue(TServiceClient& client);
  // Ends the served client's turn, or takes the client out of the queue.
  void ClientRelease(TServiceClient& client);
  void ClientUpdateRequest(TServiceClient& client);
  void JobExecute(TServiceJob& job);  // owns the job from then on (TServiceJob::Execute)

  // An update bracket: the update procedure runs after the outermost EndOfUpdate.
  void BeginUpdate();
  void EndOfUpdate();
  // The served client's OnNotify, when there is one.
  void NotifyCurrentClient(TDeviceService* service);
  // Requests the turn for a client of ServiceClientPool, which goes back there by its Release.
  TServiceClient& RequestPooled(std::function<void(TServiceClient& client)> on_request);

  int32_t GetClientCount() const { return static_cast<int32_t>(clients_.size()); }
  // The last connected first; each client hears OnProviderGone.
  void DisconnectAll();

  TDeviceService* Owner() const { return owner_; }
  TServiceProviderState State() const { return state_; }
  TServiceClient* CurrentClient() const { return current_client_; }
  TServiceJob* CurrentJob() const { return current_job_; }
  bool UpdatePending() const { return update_pending_; }

  std::function<void(TServiceProvider& provider)> OnUpdate;  // ends every update procedure
  // Lets the owning service run jobs itself; a handled job is freed after.
  TJobEvent OnExecuteJob;

 private:
  void Step();
  void TakeNext();
  void RunJob();
  void Serve();
  // The timeout of the step's wait on the signal.
  int32_t WaitForClient();
  void RunUpdate();
  // Raises "<class>.<operation>: <what>" unless client is served and the state is state.
  void CheckCurrent(const TServiceClient& client, TServiceProviderState state,
                    const char* operation) const;
  bool IsQueued(const TServiceItem& item) const;
  // By address only: a handler may have freed the client.
  bool IsConnected(const TServiceClient* client) const;

  std::vector<TServiceClient*> clients_;  // in the order connected
  std::deque<TServiceItem*> queue_;       // the jobs in it are owned
  TServiceProviderState state_ = psIdle;
  TDeviceService* owner_;
  TServiceClient* current_client_ = nullptr;
  TServiceJob* current_job_ = nullptr;
  int64_t wait_end_ = 0;  // the served client waits until then (KxGetMilliseconds)
  bool wait_endless_ = false;
  bool update_pending_ = false;
  int32_t update_count_ = 0;
  TKxSignal signal_;
  TKxTask task_;  // last: its step uses the members above
};

}  // namespace tav
