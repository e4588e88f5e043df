/*
 * Serves up to 16 clients from one thread that sleeps in poll until an eventfd is set or a watched
 * file is readable, then runs the client's callback. Adding or releasing a client changes the list
 * under the lock and sets the control event, which makes the thread rebuild its wait set. While
 * the loop runs, clients are freed only in TakeClients on that thread, so the raw pointers it
 * polls with stay valid between two rebuilds. A release from another thread therefore blocks until
 * the client has been freed.
 */
#include "runtime/tasks/thread_manager.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

int NewEvent() {
  // Non-blocking, so that resetting an event that is not set returns at once instead of hanging
  // the port thread.
  const int event = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (event < 0) throw Exception(Format("TThreadManager: no event: %s", strerror(errno)));
  return event;
}

void SetEventFd(int event) {
  const uint64_t one = 1;
  // Fails only when the counter is full, which leaves the event set as well.
  [[maybe_unused]] ssize_t written = write(event, &one, sizeof one);
}

void ResetEventFd(int event) {
  // One read takes the whole count: three sets before it end in a single callback.
  uint64_t value;
  [[maybe_unused]] ssize_t got = read(event, &value, sizeof value);
}

}  // namespace

TThreadClient::TThreadClient(TThreadManager& manager, Callback callback, int file)
    : event_(NewEvent()),
      callback_(std::move(callback)),
      manager_(manager),
      file_(file),
      watch_file_(file >= 0) {}

TThreadClient::~TThreadClient() { close(event_); }

void TThreadClient::SetEvent() { SetEventFd(event_); }

void TThreadClient::Release() { manager_.ReleaseClient(*this); }

void TThreadClient::DoEvent() {
  if (callback_) callback_(*this);
}

TThreadManager::TThreadManager(const std::string& name)
    : TOurThread(name), control_event_(NewEvent()) {
  Start();
}

TThreadManager::~TThreadManager() {
  Terminate();
  SetControlEvent();
  // The thread polls the control event and calls clients until it ends, so both go only after the
  // join.
  WaitFor();
  clients_.clear();
  close(control_event_);
}

TThreadClient& TThreadManager::NewThreadClient(TThreadClient::Callback callback, int file) {
  std::lock_guard guard(lock_);
  if (clients_.size() >= kMaxClients) {
    throw Exception(Format("%s.NewThreadClient: maximum of clients reached", "TThreadManager"));
  }
  clients_.emplace_back(new TThreadClient(*this, std::move(callback), file));
  SetControlEvent();
  return *clients_.back();
}

void TThreadManager::SetControlEvent() { SetEventFd(control_event_); }

void TThreadManager::ReleaseClient(TThreadClient& client) {
  std::unique_lock guard(lock_);
  client.released_ = true;
  // With the loop over, the port thread no longer frees clients, so the caller does it here.
  if (!running_) {
    std::erase_if(clients_, [&](const auto& c) { return c.get() == &client; });
    return;
  }
  SetControlEvent();
  // The port thread itself frees the client once the running callback has returned.
  if (OnPortThread()) return;
  let_go_.wait(guard, [&] {
    return std::none_of(clients_.begin(), clients_.end(),
                        [&](const auto& c) { return c.get() == &client; });
  });
}

void TThreadManager::TakeClients(std::vector<TThreadClient*>& waiting) {
  std::erase_if(clients_, [](const auto& c) { return c->released_.load(); });
  waiting.clear();
  for (const auto& client : clients_) waiting.push_back(client.get());
  let_go_.notify_all();
}

void TThreadManager::Execute() {
  std::vector<TThreadClient*> waiting;
  {
    std::lock_guard guard(lock_);
    TakeClients(waiting);
  }
  // Slot 0 is the control event; each client has its event and maybe its file.
  std::array<pollfd, 1 + 2 * kMaxClients> slots;
  std::array<TThreadClient*, 1 + 2 * kMaxClients> owners;
  while (!Terminated()) {
    size_t count = 0;
    slots[count++] = {control_event_, POLLIN, 0};
    for (TThreadClient* client : waiting) {
      owners[count] = client;
      slots[count++] = {client->event_, POLLIN, 0};
      if (client->file_ >= 0 && client->watch_file_) {
        owners[count] = client;
        slots[count++] = {client->file_, POLLIN, 0};
      }
    }
    if (poll(slots.data(), count, -1) < 0) {
      if (errno != EINTR) DebugError("TThreadManager: WaitForMultipleObjects failed");
      continue;
    }
    if (Terminated()) break;
    if (slots[0].revents) {
      ResetEventFd(control_event_);
      std::lock_guard guard(lock_);
      TakeClients(waiting);
      // Events of clients that were ready in the same pass stay set, and the next poll reports
      // them again.
      continue;
    }
    const TThreadClient* called = nullptr;  // a client's two slots are side by side
    for (size_t i = 1; i < count; ++i) {
      if (!slots[i].revents) continue;
      TThreadClient& client = *owners[i];
      if (slots[i].fd == client.event_) {
        // Reset before the call, so an event set while the callback runs brings another call.
        ResetEventFd(client.event_);
      } else if (slots[i].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        client.watch_file_ = false;  // a line that is gone stays readable: stop waiting for it
      }
      // A client whose event and file are both ready is called once; released_ is tested because
      // an earlier callback may have released it.
      if (&client != called && !client.released_) CallClient(client);
      called = &client;
    }
  }
  // Frees the clients released meanwhile and wakes their waiting releasers; later releases find
  // running_ false and free their client themselves.
  std::lock_guard guard(lock_);
  running_ = false;
  TakeClients(waiting);
}

void TThreadManager::CallClient(TThreadClient& client) {
  // An exception leaving the thread's function would end the whole process.
  try {
    client.DoEvent();
  } catch (const std::exception& e) {
    DebugError(std::string(e.what()) + " - " + Name());
  } catch (...) {
    DebugError("Unknown exception - " + Name());
  }
}

bool TThreadManager::OnPortThread() const { return gettid() == ThreadID(); }

}  // namespace tav
