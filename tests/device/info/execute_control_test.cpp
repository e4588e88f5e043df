/*
 * Checks the control that runs its handlers as a task on the main scheduler. In each round an idle
 * control calls OnIdle, while Execute makes the next round call OnExecute instead, after which the
 * control is idle again unless Repeat is set. A wait object puts the task to sleep until Continue
 * or Execute names the same object. The tests step the scheduler themselves and read the calls
 * from the log.
 */
#include "device/info/execute_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/exception.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

class ExecuteControlTest : public testing::Test {
 protected:
  // The control's handlers log "idle" and "execute".
  void Listen(TExecuteControl& control) {
    control.OnIdle = [this](TExecuteControl&) { log_.push_back("idle"); };
    control.OnExecute = [this](TExecuteControl&) { log_.push_back("execute"); };
  }
  // Steps by a fixed count, since an idle control stays ready and stepping until nothing is ready
  // would not end.
  void RunSteps(int count) {
    for (int i = 0; i < count; ++i) main_.Scheduler().RunStep();
  }
  int Ready() { return main_.Scheduler().ReadyCount(); }
  static std::string RaisedBy(const std::function<void()>& call) {
    try {
      call();
    } catch (const Exception& e) {
      return e.Message();
    }
    // Nothing was raised; the empty text then fails the comparison with the expected one.
    return "";
  }

  test::ScopedMainScheduler main_;  // first: the control's task goes before it
  std::vector<std::string> log_;
  int object_ = 0;  // what the control waits for
  int other_ = 0;
};

TEST_F(ExecuteControlTest, WithoutAWaitObjectTheControlIdlesAtEveryRound) {
  TExecuteControl control;
  Listen(control);
  RunSteps(3);
  EXPECT_EQ(log_, (std::vector<std::string>{"idle", "idle", "idle"}));
}

TEST_F(ExecuteControlTest, EachExecuteGivesOneExecuteStep) {
  TExecuteControl control;
  Listen(control);
  control.Execute(nullptr);
  EXPECT_EQ(control.State(), TExecuteControl::csExecuting);
  RunSteps(2);
  EXPECT_EQ(log_, (std::vector<std::string>{"execute", "idle"}));
  EXPECT_EQ(control.State(), TExecuteControl::csIdle);
}

TEST_F(ExecuteControlTest, TheRepeatFlagGivesMoreExecuteSteps) {
  TExecuteControl control;
  int left = 3;
  control.OnExecute = [&](TExecuteControl& c) {
    log_.push_back("execute");
    // left goes 3, 2, 1, 0: Repeat is true after the first two steps and false after the third, so
    // the fourth step is idle.
    c.Repeat = --left > 0;
  };
  control.OnIdle = [this](TExecuteControl&) { log_.push_back("idle"); };
  control.Execute(nullptr);
  RunSteps(4);
  EXPECT_EQ(log_, (std::vector<std::string>{"execute", "execute", "execute", "idle"}));
}

TEST_F(ExecuteControlTest, AControlCreatedWaitingSleepsUntilContinue) {
  TExecuteControl control(&object_);
  Listen(control);
  EXPECT_TRUE(control.Waiting());
  EXPECT_EQ(Ready(), 0);
  control.Continue(&object_);
  EXPECT_FALSE(control.Waiting());
  RunSteps(1);
  EXPECT_EQ(log_, std::vector<std::string>{"idle"});
}

TEST_F(ExecuteControlTest, AStepThatWaitsSleepsUntilTheObjectContinues) {
  TExecuteControl control;
  control.OnExecute = [this](TExecuteControl& c) {
    log_.push_back("execute");
    c.Wait(&object_);
  };
  control.Execute(nullptr);
  RunSteps(1);
  EXPECT_EQ(Ready(), 0);
  control.Continue(&object_);
  EXPECT_EQ(Ready(), 1);
}

TEST_F(ExecuteControlTest, ExecuteWhileWaitingForTheSameObjectEndsTheWaitAndRunsOneStep) {
  TExecuteControl control(&object_);
  Listen(control);
  // Ends the wait as Continue would and asks for an execute step in the same call; another object
  // would be refused.
  control.Execute(&object_);
  EXPECT_FALSE(control.Waiting());
  RunSteps(2);
  EXPECT_EQ(log_, (std::vector<std::string>{"execute", "idle"}));
}

TEST_F(ExecuteControlTest, MisuseIsRefusedAndChangesNothing) {
  const struct {
    bool waiting;  // for object_
    std::function<void(TExecuteControl&)> call;
    const char* text;
  } cases[] = {
      {true, [this](TExecuteControl& c) { c.Wait(&other_); },
       "TExecuteControl.Wait: already in wait state"},
      {false, [](TExecuteControl& c) { c.Wait(nullptr); },
       "TExecuteControl.Wait: need a valid object reference"},
      {false, [this](TExecuteControl& c) { c.Continue(&object_); },
       "TExecuteControl.Continue: not in wait state"},
      {true, [this](TExecuteControl& c) { c.Continue(&other_); },
       "TExecuteControl.Continue: waiting object missmatch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TExecuteControl control(c.waiting ? &object_ : nullptr);
    EXPECT_EQ(RaisedBy([&] { c.call(control); }), c.text);
    EXPECT_EQ(control.Waiting(), c.waiting);
    // A sleeping control has no ready task and an idle one has exactly one, so a refused call that
    // woke or stopped it would show here.
    EXPECT_EQ(Ready(), c.waiting ? 0 : 1);
  }
}

TEST_F(ExecuteControlTest, ExecuteWhileExecutingOrWaitingForAnotherObjectIsRefused) {
  TExecuteControl control(&object_);
  // The refusal carries Continue's text: the wait object is checked before the state changes, so
  // the control stays idle and waiting.
  EXPECT_EQ(RaisedBy([&] { control.Execute(&other_); }),
            "TExecuteControl.Continue: waiting object missmatch");
  EXPECT_TRUE(control.Waiting());
  EXPECT_EQ(control.State(), TExecuteControl::csIdle);
  control.Execute(&object_);
  // No step has run since the Execute above, so the control is still executing and a second
  // request is refused.
  EXPECT_EQ(RaisedBy([&] { control.Execute(nullptr); }),
            "TExecuteControl.Execute: not in idle state");
}

TEST_F(ExecuteControlTest, AStepThatRaisesIsNotRunAgain) {
  TExecuteControl control;
  control.OnExecute = [this](TExecuteControl& c) {
    log_.push_back("execute");
    // Set before the raise, yet the next step is idle: a raise cancels the repeat.
    c.Repeat = true;
    throw Exception("out of order");
  };
  control.OnIdle = [this](TExecuteControl&) { log_.push_back("idle"); };
  control.Execute(nullptr);
  RunSteps(2);
  EXPECT_EQ(log_, (std::vector<std::string>{"execute", "idle"}));
}

TEST_F(ExecuteControlTest, WriteLogGoesToOnLog) {
  TExecuteControl control(&object_);
  // Without a handler the text is dropped and not kept for one set later.
  control.WriteLog("unheard");
  control.OnLog = [this](const std::string& text) { log_.push_back(text); };
  control.WriteLog("Parameters saved");
  EXPECT_EQ(log_, std::vector<std::string>{"Parameters saved"});
}

}  // namespace
}  // namespace tav
