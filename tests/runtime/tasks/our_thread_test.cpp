#include "runtime/tasks/our_thread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <future>

namespace tav {
namespace {

// A thread that tells the id it runs under and then waits to be let go.
class TReportingThread : public TOurThread {
 public:
  TReportingThread() : TOurThread("Reporting") {}
  ~TReportingThread() override {
    Terminate();
    go_.set_value();
    WaitFor();
  }

  std::future<int64_t> RunningID() { return running_id_.get_future(); }

 protected:
  void Execute() override {
    running_id_.set_value(gettid());
    go_.get_future().wait();
  }

 private:
  std::promise<int64_t> running_id_;
  std::promise<void> go_;
};

TEST(OurThreadTest, TheThreadIDIsTheIdTheThreadRunsUnder) {
  TReportingThread thread;
  EXPECT_EQ(thread.ThreadID(), 0);  // not started
  std::future<int64_t> running_id = thread.RunningID();
  thread.Start();
  const int64_t id = thread.ThreadID();  // waits for the thread to run, if it must
  EXPECT_NE(id, gettid());
  EXPECT_EQ(id, running_id.get());
}

}  // namespace
}  // namespace tav
