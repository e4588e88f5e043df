/*
 * Runs a small state machine on a task that shares one queue among clients and jobs. Requests
 * append to the queue and set the signal; each step then does one action chosen by the state and
 * waits on the signal again. The signal stays set while there may be work and is reset only when
 * the provider is idle with nothing to do or its client is waiting. Every turn, job and update
 * ends back in the idle state, where a due update goes before the queue.
 */
#include "device/services/service_provider.h"

#include <algorithm>
#include <exception>
#include <string>
#include <typeinfo>

#include "device/services/service_client.h"
#include "device/services/service_client_pool.h"
#include "device/services/service_job.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/show_message.h"
#include "runtime/tasks/kx_clock.h"

namespace tav {

namespace {
// Runs a handler of a client, a job or an update; what it raises is shown and swallowed. True
// when it returned.
template <class Handler>
bool RunShown(Handler&& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    PostShowMessage(e.what());
    return false;
  }
}
}  // namespace

TServiceProvider::TServiceProvider(TDeviceService* owner)
    : owner_(owner), task_("ServiceProvider") {
  task_.OnExecute = [this](TKxTask&) { Step(); };
  task_.Start();
}

TServiceProvider::~TServiceProvider() {
  // The task stops before anything is torn down, so no step can run on a half-emptied queue.
  task_.Stop();
  DisconnectAll();
  // Disconnecting has taken the clients out of the queue, so jobs remain; deleting the null result
  // of a failed cast would do nothing.
  for (TServiceItem* item : queue_) delete dynamic_cast<TServiceJob*>(item);
}

void TServiceProvider::ClientConnect(TServiceClient& client) {
  if (client.Provider()) {
    throw Exception(ClassNameOf(typeid(*this)) + ".ClientConnect: client already connected");
  }
  clients_.push_back(&client);
  client.provider_ = this;
}

void TServiceProvider::ClientDisconnect(TServiceClient& client) {
  if (!IsConnected(&client)) return;
  // Asks the queue itself and not the pending mark: a client that requested again while served
  // loses the mark at its Release but is still queued, and would stay there as a dangling pointer.
  if (current_client_ == &client || IsQueued(client)) {
    client.pending_ = false;
    ClientRelease(client);
  }
  std::erase(clients_, &client);
  client.provider_ = nullptr;
}

void TServiceProvider::ClientRequest(TServiceClient& client) {
  if (IsQueued(client)) {
    throw Exception(ClassNameOf(typeid(*this)) + ".ClientRequest: request already pending");
  }
  queue_.push_back(&client);
  signal_.SetSignal(true);
}

void TServiceProvider::ClientWait(TServiceClient& client, int32_t milliseconds) {
  CheckCurrent(client, psServing, "ClientContinue");
  state_ = psClientWaiting;
  wait_endless_ = milliseconds == KxInfinite;
  // A negative time counts as 0. At clock 10000, a wait of 250 ends at 10250 and one of -5 at
  // 10000, so the next step already finds it over.
  wait_end_ = KxGetMilliseconds() + std::max(milliseconds, 0);
}

void TServiceProvider::ClientContinue(TServiceClient& client) {
  CheckCurrent(client, psClientWaiting, "ClientContinue");
  state_ = psServing;
  signal_.SetSignal(true);
}

void TServiceProvider::ClientRelease(TServiceClient& client) {
  // Only the turn ends here; a request the client queued during its turn stays in the queue and
  // gets a later turn.
  if (current_client_ == &client) {
    current_client_ = nullptr;
    state_ = psIdle;
    signal_.SetSignal(true);
  } else {
    std::erase(queue_, &client);
  }
}

void TServiceProvider::ClientUpdateRequest(TServiceClient& client) {
  if (current_client_ != &client) {
    throw Exception(ClassNameOf(typeid(*this)) +
                    ".ClientUpdateRequest: client isn't current client");
  }
  // No signal is needed: the update can run only after this turn, and the release that ends the
  // turn sets it.
  update_pending_ = true;
}

void TServiceProvider::JobExecute(TServiceJob& job) {
  // A running job has already left the queue, so its handler may queue it again without raising.
  if (IsQueued(job)) {
    throw Exception(ClassNameOf(typeid(*this)) + ".JobExecute: request already pending");
  }
  queue_.push_back(&job);
  job.provider_ = this;
  signal_.SetSignal(true);
}

void TServiceProvider::BeginUpdate() {
  if (state_ == psUpdating) {
    throw Exception(ClassNameOf(typeid(*this)) +
                    ".BeginUpdate: not allowed during update procedure");
  }
  ++update_count_;
}

void TServiceProvider::EndOfUpdate() {
  if (update_count_ == 0) {
    throw Exception(ClassNameOf(typeid(*this)) + ".EndOfUpdate: missing previous BeginUpdate");
  }
  // Brackets nest: after two BeginUpdate calls the first end takes the count from 2 to 1 and
  // returns, the second reaches 0 and asks for the update.
  if (--update_count_ > 0) return;
  update_pending_ = true;
  signal_.SetSignal(true);
}

void TServiceProvider::NotifyCurrentClient(TDeviceService* service) {
  if (current_client_ && current_client_->OnNotify)
    current_client_->OnNotify(service, *current_client_);
}

TServiceClient& TServiceProvider::RequestPooled(
    std::function<void(TServiceClient& client)> on_request) {
  // The handler is called again on each step until it releases the client or raises. After the
  // release the pool may give the same client to another request, so the returned reference is
  // good only until then.
  TServiceClient& client = ServiceClientPool.GetServiceClient();
  client.OnRequest = std::move(on_request);
  client.Connect(*this);
  client.Request();
  return client;
}

void TServiceProvider::DisconnectAll() {
  // The last client is looked up afresh on each pass, because a handler may disconnect others.
  // Each client is already disconnected when its handler runs.
  while (!clients_.empty()) {
    TServiceClient& client = *clients_.back();
    client.Disconnect();
    if (client.OnProviderGone) client.OnProviderGone(client);
  }
}

void TServiceProvider::Step() {
  int32_t timeout = KxInfinite;
  switch (state_) {
    case psIdle:
      TakeNext();
      break;
    case psRunningJob:
      RunJob();
      break;
    case psServing:
      Serve();
      break;
    case psClientWaiting:
      timeout = WaitForClient();
      break;
    case psUpdating:  // only within RunUpdate
      break;
  }
  // With the signal still set the next step follows at once; the timeout matters only while a
  // client waits.
  task_.WaitFor(signal_, timeout);
}

void TServiceProvider::TakeNext() {
  if (update_pending_) {
    RunUpdate();
  } else if (queue_.empty()) {
    signal_.SetSignal(false);
  } else {
    TServiceItem* item = queue_.front();
    // Taken out before it runs, so that being in the queue during its turn means it was requested
    // again.
    queue_.pop_front();
    if (auto* client = dynamic_cast<TServiceClient*>(item)) {
      current_client_ = client;
      state_ = psServing;
    } else {
      // Only clients and jobs are ever queued, so what is not a client is a job.
      current_job_ = static_cast<TServiceJob*>(item);
      state_ = psRunningJob;
    }
  }
}

void TServiceProvider::RunJob() {
  TServiceJob* job = current_job_;
  bool handled = false;
  bool free_after_execute = true;
  if (OnExecuteJob) RunShown([&] { OnExecuteJob(*job, handled); });
  // If the service's handler raises before it sets handled, the job's own handler still runs.
  if (!handled) RunShown([&] { job->DoExecute(free_after_execute); });
  current_job_ = nullptr;
  state_ = psIdle;
  // Must come before the delete: the queue owns the job again, even when the service handled it,
  // and freeing it would leave a dangling entry.
  if (IsQueued(*job)) return;  // its handler queued it again
  job->pending_ = false;
  if (handled || free_after_execute) delete job;
}

void TServiceProvider::Serve() {
  // Kept for the comparison after the call, since the handler may release or even free the client;
  // it is used again only while it is still the current one.
  TServiceClient* client = current_client_;
  // The turn of a client that raises ends, so that its message is shown once.
  if (!RunShown([client] { client->DoRequest(); }) && current_client_ == client) {
    client->Release();
  }
}

// Any signal wakes this step early, such as another client's request, so the remaining time is
// worked out anew: with the end at 10250 and the clock at 10100, it waits 150 more. Resetting the
// signal loses no request, because the release of this client sets it again and the queue is
// looked at then.
int32_t TServiceProvider::WaitForClient() {
  const int64_t remaining = wait_end_ - KxGetMilliseconds();
  if (!wait_endless_ && remaining <= 0) {
    state_ = psServing;
    signal_.SetSignal(true);
    return KxInfinite;
  }
  // Continue and Release set the signal; the time-out ends the wait on this thread.
  signal_.SetSignal(false);
  return wait_endless_ ? KxInfinite : static_cast<int32_t>(remaining);
}

// In the step that takes it: a bracket that another task opens between two steps must not find
// the procedure due but not yet run.
void TServiceProvider::RunUpdate() {
  state_ = psUpdating;
  // Handlers may connect or disconnect clients, which would invalidate iterators into the live
  // list. A client connected during the run is not called in it.
  const std::vector<TServiceClient*> clients = clients_;
  for (auto client = clients.rbegin(); client != clients.rend(); ++client) {
    // A handler may disconnect clients that come later.
    if (IsConnected(*client)) RunShown([client] { (*client)->DoUpdate(); });
  }
  if (OnUpdate) RunShown([this] { OnUpdate(*this); });
  update_pending_ = false;
  state_ = psIdle;
}

void TServiceProvider::CheckCurrent(const TServiceClient& client, TServiceProviderState state,
                                    const char* operation) const {
  const std::string prefix = ClassNameOf(typeid(*this)) + "." + operation;
  // Also raised when no client is being served, since the current client is then null.
  if (current_client_ != &client) throw Exception(prefix + ": client isn't current client");
  if (state_ != state) throw Exception(prefix + ": wrong state for this operation");
}

bool TServiceProvider::IsQueued(const TServiceItem& item) const {
  return std::find(queue_.begin(), queue_.end(), &item) != queue_.end();
}

bool TServiceProvider::IsConnected(const TServiceClient* client) const {
  return std::find(clients_.begin(), clients_.end(), client) != clients_.end();
}

}  // namespace tav
