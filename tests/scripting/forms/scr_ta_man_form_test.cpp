/*
 * Tests the window that lists the script manager's tasks and can abort one. The list follows two
 * sources: a change of the manager's own list, which shows as soon as messages are pumped, and a
 * refresh interval, which passes only when a test moves the manual clock. Tests keep the two apart
 * by pumping without moving the clock. The abort question is answered by scripted dialogs, which
 * can also let things happen while it is open.
 */
#include "scripting/forms/scr_ta_man_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/script/idle_script_task.h"
#include "tests/script/script_task_fixture.h"
#include "tests/support/manual_timer_clock.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/recording_canvas.h"

namespace tav {
namespace {

constexpr const char* kQuestion = "Are you sure you want to terminate the script?";

// Answers the question only after the test's action, as a user who takes his time.
class TSlowDialogs final : public TScriptedDialogs {
 public:
  // Runs while the question is open and before its answer is returned. Left empty, the dialogs
  // answer at once.
  std::function<void()> WhileAsked;
  int MessageBox(const TMessageBox& box) override {
    if (WhileAsked) WhileAsked();
    return TScriptedDialogs::MessageBox(box);
  }
};

class ScrTaManFormTest : public test::ScriptTaskFixture {
 protected:
  ScrTaManFormTest() {
    application_.SetDialogs(&dialogs_);
    form_ = std::make_unique<TScrTaManForm>(nullptr);
  }
  // The form is destroyed while the application still has its dialogs; after that the pointer to
  // them is taken back.
  ~ScrTaManFormTest() override {
    form_.reset();
    application_.SetDialogs(nullptr);
  }

  TListView& List() const { return *form_->ScriptTaskList; }
  // The columns are task ID, name and state. The row has to exist, so tests wait with ShowsRows
  // first.
  std::vector<std::string> Row(int index) const {
    const TListItem& item = *List().Item(index);
    return {item.Caption(), item.SubItem(0), item.SubItem(1)};
  }
  // Pumps without moving the clock, so success means that the list followed the manager and not
  // the interval.
  bool ShowsRows(int count) {
    return PumpUntil([&] { return List().Count() == count; });
  }
  // Finds the row by the ID in its caption. Without such a row the selection stays as it was.
  void Select(const TScriptTask& task) {
    for (int row = 0; row < List().Count(); ++row)
      if (List().Item(row)->Caption() == std::to_string(task.GetID()))
        List().SetSelected(List().Item(row));
  }
  int Beeps() const { return static_cast<TRecordingDesktop&>(application_.Desktop()).Beeps(); }

  // Declared first and so destroyed last, after the application and the form.
  test::ManualTimerClock clock_;
  TApplication application_;
  TSlowDialogs dialogs_;
  std::unique_ptr<TScrTaManForm> form_;
};

// One task waits, one loops without a pause, and one has a name too wide for its column. None of
// them ends soon by itself, so the states hold still while they are compared.
TEST_F(ScrTaManFormTest, ListsTheActiveTasksWithTheirNameAndState) {
  auto waiting = Started("C:\\Scripts\\Wait.sct", "[B 10000 wait ]");
  auto sliced = Started("Loop.sct", "[B 1 1 2000000000 [B pop ] for ]");
  auto long_named = Started("C:\\Program Files\\Tavrio\\Scripts\\Commissioning\\Axis.sct",
                            "[B 10000 wait ]");
  // The states change without a change of the manager's list: the interval shows them.
  ASSERT_TRUE(clock_.AdvanceUntil(TScrTaManForm::kRefreshIntervalMs, [&] {
    return PumpUntil([&] {
      return List().Count() == 3 && Row(0)[2] == "Waiting" && Row(1)[2] == "Running";
    }, 20);
  }));
  EXPECT_EQ(Row(0), (std::vector<std::string>{std::to_string(waiting->GetID()),
                                              "C:\\Scripts\\Wait.sct", "Waiting"}));
  // Between its turns the looping task is in a state of its own, which the list shows as
  // "Running".
  EXPECT_EQ(sliced->GetContext()->GetState(), csTimeSliceOver);
  EXPECT_EQ(Row(1)[1], "Loop.sct");
  // 188 pixels at the null back end's 6 a character of the desktop's font: 31 characters.
  EXPECT_EQ(Row(2)[1], "...\\Commissioning\\Axis.sct");
  // The shortened name has 26 characters, 156 pixels. With the next folder, "Scripts\", it would
  // have 34 and need 204, which is too wide.
  EXPECT_LE(TRecordingCanvas().TextWidth(Row(2)[1]), 188);
  sliced->Abort();
  long_named->Abort();
  waiting->Abort();
  ASSERT_TRUE(RunUntilIdle(*waiting) && RunUntilIdle(*sliced) && RunUntilIdle(*long_named));
}

// The task is a local object, so it has to leave the manager before the test returns.
TEST_F(ScrTaManFormTest, ATaskWithoutContextShowsDashes) {
  test::TIdleScriptTask task;
  manager_.AddTask(&task);
  ASSERT_TRUE(ShowsRows(1));
  EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "-- no context --", "-"}));
  manager_.RemoveTask(&task);
  ASSERT_TRUE(ShowsRows(0));
}

// Bit 7 does not change the text: 82h shows "Waiting" just like 2. States 1 and 5 share a text,
// and 7 stands for a number without one.
TEST_F(ScrTaManFormTest, StatesShowByTheirLowSevenBits) {
  const std::vector<std::string> texts = {"Idle",       "Running",  "Waiting", "Continuing",
                                          "Breakpoint", "Running",  "Finished", "Unknown"};
  for (int state = 0; state < 8; ++state) {
    EXPECT_EQ(TScrTaManForm::StateText(state), texts[state]);
    EXPECT_EQ(TScrTaManForm::StateText(state | 0x80), texts[state]);
  }
}

TEST_F(ScrTaManFormTest, FreedTasksLeaveAtOnceAnEndedOneByTheRefreshInterval) {
  std::vector<std::unique_ptr<TScriptTask>> tasks;
  for (const char* name : {"A.sct", "B.sct", "C.sct", "D.sct"})
    tasks.push_back(Started(name, "[B 10000 wait ]"));
  ASSERT_TRUE(ShowsRows(4));
  // Aborting is not immediate. The tasks have to become inactive before they are freed below.
  for (int i = 0; i < 3; ++i) tasks[i]->Abort();
  ASSERT_TRUE(PumpUntil([&] { return !tasks[0]->IsActive() && !tasks[1]->IsActive() && !tasks[2]->IsActive(); }));
  // Freeing the tasks is what changes the manager's list; three rows vanish without the clock
  // being moved.
  tasks.erase(tasks.begin(), tasks.begin() + 3);
  ASSERT_TRUE(ShowsRows(1));
  EXPECT_EQ(Row(0)[1], "D.sct");

  // The ended task stays listed: the manager's list did not change, only the interval refreshes.
  auto ended = Started("E.sct", "[B 1 ]");
  ASSERT_TRUE(ShowsRows(2));
  ASSERT_TRUE(RunUntilIdle(*ended));
  // Pumping has run the task to its end, yet its row is still there because no interval has
  // passed.
  EXPECT_EQ(List().Count(), 2);
  ASSERT_TRUE(clock_.AdvanceUntil(TScrTaManForm::kRefreshIntervalMs,
                                  [&] { return PumpUntil([&] { return List().Count() == 1; }, 10); }));
  tasks[0]->Abort();
  ASSERT_TRUE(RunUntilIdle(*tasks[0]));
}

// No question is expected from the dialogs here, so the beep is the whole reaction.
TEST_F(ScrTaManFormTest, AbortWithoutARowOnlyBeeps) {
  form_->AbortBitBtn->Click();
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(dialogs_.Verify(), "");
}

// The row stays selected after "No", so the second click asks about the same task. An abort counts
// as a failure of the script and leaves its own error text.
TEST_F(ScrTaManFormTest, YesAbortsTheSelectedTaskNoLeavesIt) {
  auto task = Started("Wait.sct", "[B 10000 wait ]");
  ASSERT_TRUE(ShowsRows(1));
  Select(*task);
  dialogs_.ExpectMessage(kQuestion, mrNo);
  form_->AbortBitBtn->Click();
  EXPECT_TRUE(task->IsActive());
  dialogs_.ExpectMessage(kQuestion, mrYes);
  form_->AbortBitBtn->Click();
  ASSERT_TRUE(RunUntilIdle(*task));
  EXPECT_TRUE(task->Failed());
  EXPECT_EQ(task->GetErrorText(), "script task aborted");
  EXPECT_EQ(dialogs_.Verify(), "");
  EXPECT_EQ(Beeps(), 0);
}

// The form has to find the task again after the answer. A pointer kept from before the question
// would be dangling, or would point to the successor if that took the same address. A new task has
// another ID, so the ID tells them apart.
TEST_F(ScrTaManFormTest, ATaskThatEndedWhileAskedIsNotAbortedNorOneMadeMeanwhile) {
  auto task = Started("Wait.sct", "[B 10000 wait ]");
  ASSERT_TRUE(ShowsRows(1));
  Select(*task);
  std::unique_ptr<TScriptTask> successor;
  dialogs_.WhileAsked = [&] {
    task->Abort();
    // A failed ASSERT leaves just this function, not the test around it.
    ASSERT_TRUE(RunUntilIdle(*task));
    task.reset();
    // May well take the freed task's address.
    successor = Started("Next.sct", "[B 10000 wait ]");
  };
  dialogs_.ExpectMessage(kQuestion, mrYes);
  form_->AbortBitBtn->Click();
  EXPECT_EQ(dialogs_.Verify(), "");
  // Reaching the wait shows that the new task really runs and was not aborted before its first
  // step.
  ASSERT_TRUE(PumpUntil([&] { return successor->GetContext()->GetState() == csWaiting; }));
  EXPECT_TRUE(successor->IsActive());
  EXPECT_EQ(successor->GetErrorText(), "");
  successor->Abort();
  ASSERT_TRUE(RunUntilIdle(*successor));
}

}  // namespace
}  // namespace tav
