#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>

#include <mutex>
#include <string>
#include <thread>

namespace tav {

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// A named operating-system thread. The thread starts with Start(), never in the constructor, so
// that Execute() of the derived class exists; a derived class ends its thread in its own
// destructor (Terminate, wake it, WaitFor) before its members go.
class TOurThread {
 public:
  explicit TOurThread(std::string name);
  virtual ~TOurThread();
  TOurThread(const TOurThread&) = delete;
  TOurThread& operator=(const TOurThread&) = delete;

  // Returns at once: a start does not wait for the system to schedule the new thread.
  void Start();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  void WaitFor();

  std::string Name() const;
  // Linux keeps 15 characters of a thread's name: longer names are cut there.
  void SetName(const std::string& name);
  TThreadPriority Priority() const { return priority_; }
  void SetPriority(TThreadPriority priority) { priority_ = priority; }
  std::string GetPriorityText() const;
  // The system's id of the thread once it runs: waits for that after a Start.
  int64_t ThreadID() const;

 protected:
  virtual void Execute() = 0;

 private:
  void Run();
  void ApplyName(pthread_t thread);

  mutable std::mutex name_lock_;
  std::string name_;
  TThreadPriority priority_ = TThreadPriority::tpNormal;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> started_{false};
  std::atomic<int64_t> thread_id_{0};
  std::thread thread_;
};

}  // namespace tav
