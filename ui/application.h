#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/message_loop.h"

namespace tav {

// The application object and its message loop (null back end): runs posted work, then the idle
// handlers, and sleeps without using the processor once every idle handler is done, until a
// Post or Wake from any thread. Installs itself as the runtime's message loop.
class TApplication : public TMessageLoop {
 public:
  TApplication();
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void Run();  // until Terminate
  // Loops until done() is true, as a modal form's loop does; the idle handlers keep running.
  void RunUntil(const std::function<bool()>& done);
  void HandleMessage();  // one pass of the loop; sleeps when nothing is to do
  void Terminate();
  bool Terminated() const;

  void AddIdleHandler(std::function<bool()> handler) override;
  void Wake() override;
  void Post(std::function<void()> work) override;
  bool IsLoopThread() const override;

 private:
  void RunPosted();
  bool RunIdleHandlers();

  mutable std::mutex lock_;
  std::condition_variable wake_;
  bool woken_ = false;
  bool terminated_ = false;
  std::deque<std::function<void()>> posted_;
  std::vector<std::function<bool()>> idle_handlers_;
  const std::thread::id loop_thread_;
};

}  // namespace tav
