/*
 * Checks where a posted message ends up: with a loop and a dialog handler it waits until the loop
 * runs its work, and with neither it becomes an error line in the debug log. The stub loop
 * installs itself for its own lifetime.
 */
#include "runtime/show_message.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "runtime/message_dlg_handler.h"
#include "runtime/message_loop.h"
#include "tests/support/debug_capture.h"

namespace tav {
namespace {

// Keeps posted work until the test runs it.
class PostedWork : public TMessageLoop {
 public:
  PostedWork() { SetMessageLoop(this); }
  ~PostedWork() override { SetMessageLoop(nullptr); }
  void AddIdleHandler(std::function<bool()>) override {}
  void Wake() override {}
  void Post(std::function<void()> work) override { work_.push_back(std::move(work)); }
  bool IsLoopThread() const override { return true; }
  // Work run from here must not post more, because push_back could reallocate the vector being
  // walked.
  void Run() {
    for (auto& work : work_) work();
    work_.clear();
  }

 private:
  std::vector<std::function<void()>> work_;
};

TEST(ShowMessageTest, AMessageIsShownOnTheLoopThreadNotOnTheCaller) {
  PostedWork loop;
  std::vector<std::string> shown;
  SetMessageDlgHandler([&](const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                           TMsgDlgBtn default_button) {
    EXPECT_EQ(type, mtCustom);
    EXPECT_EQ(buttons, mbOK);
    EXPECT_EQ(default_button, mbOK);
    shown.push_back(text);
    return mrOk;
  });
  // Joining first means the empty list below is no matter of timing, and lets the queue do without
  // a lock.
  std::thread([] { PostShowMessage("Check sum error! 0(3)"); }).join();
  EXPECT_TRUE(shown.empty());
  loop.Run();
  EXPECT_EQ(shown, std::vector<std::string>{"Check sum error! 0(3)"});
  // The handler refers to the local list, so it is removed before that goes out of scope.
  SetMessageDlgHandler(nullptr);
}

TEST(ShowMessageTest, WithoutAHandlerTheMessageGoesToTheDebugLog) {
  test::DebugCapture capture;
  PostShowMessage("no window");
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{"[0002] ***ERROR: no window"});
}

}  // namespace
}  // namespace tav
