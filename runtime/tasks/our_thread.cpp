/*
 * Runs Execute on a std::thread that first publishes its system id and then takes its name.
 * ThreadID blocks on that id after a start, and a name set before the start is applied by the new
 * thread itself.
 */
#include "runtime/tasks/our_thread.h"

#include <pthread.h>
#include <unistd.h>

namespace tav {

namespace {
// With its terminating null a Linux thread name has at most 16 bytes; pthread_setname_np refuses a
// longer one instead of cutting it.
constexpr size_t kMaxOsNameLength = 15;
}

TOurThread::TOurThread(std::string name) : name_(std::move(name)) {}

TOurThread::~TOurThread() {
  Terminate();
  WaitFor();
}

void TOurThread::Start() {
  started_ = true;
  thread_ = std::thread([this] {
    thread_id_ = gettid();
    thread_id_.notify_all();
    Run();
  });
}

int64_t TOurThread::ThreadID() const {
  if (started_) thread_id_.wait(0);
  return thread_id_;
}

void TOurThread::Run() {
  ApplyName(pthread_self());
  Execute();
}

void TOurThread::WaitFor() {
  // A thread cannot join itself, so a call from the thread returns at once.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

std::string TOurThread::Name() const {
  std::lock_guard guard(name_lock_);
  return name_;
}

void TOurThread::SetName(const std::string& name) {
  {
    std::lock_guard guard(name_lock_);
    name_ = name;
  }
  if (thread_.joinable()) ApplyName(thread_.native_handle());
}

void TOurThread::ApplyName(pthread_t thread) {
  pthread_setname_np(thread, Name().substr(0, kMaxOsNameLength).c_str());
}

std::string TOurThread::GetPriorityText() const {
  switch (priority_) {
    case TThreadPriority::tpIdle: return "tpIdle";
    case TThreadPriority::tpLowest: return "tpLowest";
    case TThreadPriority::tpLower: return "tpLower";
    case TThreadPriority::tpNormal: return "tpNormal";
    case TThreadPriority::tpHigher: return "tpHigher";
    case TThreadPriority::tpHighest: return "tpHighest";
    case TThreadPriority::tpTimeCritical: return "tpTimeCritical";
  }
  return "unknown";
}

}  // namespace tav
