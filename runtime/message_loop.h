#pragma once

#include <functional>

namespace tav {

// What the runtime needs of the application's message loop. The application object implements
// it and installs itself with SetMessageLoop; the runtime never sees the toolkit.
class TMessageLoop {
 public:
  virtual ~TMessageLoop() = default;
  // Called whenever the loop has nothing else to do; returns true when it has no more work
  // either, so that the loop may sleep until Wake or Post.
  virtual void AddIdleHandler(std::function<bool()> handler) = 0;
  virtual void Wake() = 0;                             // any thread
  virtual void Post(std::function<void()> work) = 0;   // any thread; runs on the loop's thread
  virtual bool IsLoopThread() const = 0;
};

// The installed loop, or nullptr when none runs (tests of the core, tools without a loop).
TMessageLoop* MessageLoop();
void SetMessageLoop(TMessageLoop* loop);

// Work for the loop's thread from any thread. A loop that is being removed takes no more work,
// so these are safe while another thread destroys the application.
// Runs the work at once on the loop's thread or when no loop runs, else posts it.
void RunOnLoopThread(std::function<void()> work);
// Posts the work behind what the loop has queued; runs it at once when no loop runs.
void PostToLoopThread(std::function<void()> work);

}  // namespace tav
