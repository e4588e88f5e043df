#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/tasks/our_thread.h"

namespace tav {

class TThreadManager;

// One party the port thread waits for: its own event and, for a port, the port's file while it
// is readable. The callback runs on the port thread. Whoever asked for a client releases it
// instead of freeing it; the manager frees it.
class TThreadClient {
 public:
  using Callback = std::function<void(TThreadClient&)>;

  void SetEvent();  // any thread: the callback runs soon on the port thread
  // Whether the port thread also waits for the file to become readable. Switched off on the port
  // thread itself, it takes effect before the next wait; switched on elsewhere, set the event too.
  void SetWatchFile(bool on) { watch_file_ = on; }
  bool WatchesFile() const { return watch_file_; }
  // Returns once the port thread will not call the callback again; the client is gone then.
  void Release();
  void DoEvent();

  TThreadManager& Manager() const { return manager_; }

 private:
  friend class TThreadManager;
  friend struct std::default_delete<TThreadClient>;
  TThreadClient(TThreadManager& manager, Callback callback, int file);
  ~TThreadClient();
  TThreadClient(const TThreadClient&) = delete;
  TThreadClient& operator=(const TThreadClient&) = delete;

  const int event_;  // an eventfd, reset by the port thread before each call
  const Callback callback_;
  TThreadManager& manager_;
  const int file_;  // -1 for a client of its event only
  std::atomic<bool> watch_file_;
  std::atomic<bool> released_{false};
};

// The port thread: waits with poll() on a control event and the events and files of up to 16
// clients, and calls a client's callback when its event is set or its file is readable.
class TThreadManager : public TOurThread {
 public:
  static constexpr size_t kMaxClients = 16;

  explicit TThreadManager(const std::string& name = "");
  ~TThreadManager() override;

  // A client waiting for its event and, when file is given, for that file to be readable.
  TThreadClient& NewThreadClient(TThreadClient::Callback callback, int file = -1);

 protected:
  void Execute() override;

 private:
  friend class TThreadClient;
  void SetControlEvent();
  void ReleaseClient(TThreadClient& client);
  // On the port thread, under lock_: frees released clients and takes the rest as the wait set.
  void TakeClients(std::vector<TThreadClient*>& waiting);
  void CallClient(TThreadClient& client);
  bool OnPortThread() const;

  const int control_event_;
  std::mutex lock_;
  std::condition_variable let_go_;  // released clients were freed
  std::vector<std::unique_ptr<TThreadClient>> clients_;
  bool running_ = true;  // false once the thread has left its loop
};

}  // namespace tav
