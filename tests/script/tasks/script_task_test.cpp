/*
 * Takes script tasks through their life on the scheduler: start, waiting, abort, failure, results
 * and removal, and in debug mode halts, steps and breakpoints. Started leaves a task with its
 * start requested, so handlers can still be attached; the script moves on while PumpUntil or
 * RunUntilIdle turns the scheduler. Afterwards the tests read the state, the error text, the
 * operands or the log. The debug fixture adds a factory of recording debuggers, whose common call
 * list shows which notices came and in what order.
 */
#include "script/tasks/script_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/text/format.h"
#include "script/values/sl_longint.h"
#include "script/composites/sl_stack.h"
#include "tests/script/recording_debugger.h"
#include "tests/script/script_task_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

using ScriptTaskTest = test::ScriptTaskFixture;

TEST_F(ScriptTaskTest, AScriptThatEndsWellPassesStartRunFinishAndIdleAndLeavesItsResult) {
  auto task = Started("Add.sct", "[B 1 2 add ]");
  int started = 0;
  int finished = 0;
  task->OnStarted = [&](TScriptTaskInterface&) { ++started; };
  task->OnFinished = [&](TScriptTaskInterface&) { ++finished; };
  // Begins with the state before the first pump, so the start request is part of the list.
  std::vector<TScriptTaskState> states{task->State()};
  ASSERT_TRUE(PumpUntil([&] {
    // Notes a state when it differs from the last one seen. A state passed through between two
    // looks would be missing, and the comparison below would fail.
    if (task->State() != states.back()) states.push_back(task->State());
    return states.back() == stIdle;
  }));
  EXPECT_EQ(states, (std::vector<TScriptTaskState>{stStartRequested, stRunning, stFinished, stIdle}));
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(task->Failed());
  EXPECT_EQ(As<TSLLongint>(task->PopResult().Get()).Value(), 3);
}

// The user reads a text that the script raised itself as it is, its word to the user; any other
// failure as the runtime error line.
TEST_F(ScriptTaskTest, AFailureEndsTheScriptWithARuntimeErrorNamingFileAndLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
    std::string message;  // FailureMessage; the error when empty
  };
  const Case cases[] = {
      {"Load.sct", "[B\n\n\n\n\n\n\n\n\n\n\n 1 0 idiv ]",
       "[Load.sct, 12] Runtime error: Division by zero", ""},
      {"Raise.sct", "[B 1 pop\n 'boom' raisese ]", "[Raise.sct, 2] Runtime error: boom", ""},
      // A word that reports its failure as a script exception, which nobody handles.
      {"Exit.sct", "[B\n\n exitloop 5 ]",
       "[Exit.sct, 3] Runtime error: exitloop called without enclosing loop", ""},
      // The position of a handled exception is forgotten.
      {"Again.sct", "[B [B 1 0 idiv ] [B pop ] tryexcept\n 'late' raisese ]",
       "[Again.sct, 2] Runtime error: late", ""},
      {"Refuse.sct", "[B 1 pop\n 'fw.h86, line 3: wrong checksum.' raise ]",
       "[Refuse.sct, 2] Runtime error: fw.h86, line 3: wrong checksum.",
       "fw.h86, line 3: wrong checksum."},
      // Raised again by a final block, and from inside a loop.
      {"Finally.sct", "[B [B [B 'refused' raise ] loop ] [B 1 pop ] tryfinally ]",
       "[Finally.sct, 1] Runtime error: refused", "refused"},
      {"Record.sct", "[B [D /Msg 'made' ] raise ]", "[Record.sct, 1] Runtime error: made", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto task = Started(c.name, c.text);
    ASSERT_TRUE(RunUntilIdle(*task));
    EXPECT_TRUE(task->Failed());
    EXPECT_EQ(task->GetErrorText(), c.error);
    EXPECT_EQ(task->FailureMessage(), c.message.empty() ? c.error : c.message);
    EXPECT_TRUE(Logged("[0002] ***ERROR: " + c.error));
  }
}

TEST_F(ScriptTaskTest, MisuseIsRefusedWithTheTaskClassAndOperation) {
  AddScript("Wait.sct", "[B 10000 wait ]");
  auto task = LoadedTask("Wait.sct");
  task->Start();
  // The first Start has already taken the task out of idle, although the scheduler has not run
  // yet.
  EXPECT_EQ(MessageOf([&] { task->Start(); }), "TScriptTask.Start: script task not idle");
  // Ends the script without its long wait and brings the task back to idle, so that it can be
  // loaded again below.
  task->Abort();
  ASSERT_TRUE(RunUntilIdle(*task));

  TScriptTask empty;
  EXPECT_EQ(MessageOf([&] { empty.PushParameter(MakeRef<TSLLongint>(1).Get()); }),
            "TScriptTask.PushParameter: Context not initialized");
  EXPECT_EQ(MessageOf([&] { empty.PopResult(); }), "TScriptTask.PopResult: Context not initialized");
  EXPECT_EQ(MessageOf([&] { empty.Start(); }), "TScriptTask.Start: no script or no context");
  // A number is valid script text, but a task can run nothing except a block.
  AddScript("Number.sct", "5");
  EXPECT_EQ(MessageOf([&] { empty.LoadScript("Number.sct"); }),
            "TScriptTask.LoadScript: 'Number.sct' holds no script block");
  // Debug mode needs a debugger, and there is none here. Start has to find this out before it
  // makes the task active.
  task->SetDebugMode(true);
  task->LoadScript("Wait.sct");
  EXPECT_EQ(MessageOf([&] { task->Start(); }), "TScriptTask.Start: no script debugger");
  EXPECT_FALSE(task->IsActive());

  // A manager of its own, because the factory must not have been announced to it.
  TStorageManager without_factory;
  EXPECT_EQ(MessageOf([&] { without_factory.CreateScriptTask(); }),
            "TStorageManager.CreateScriptTask: no ScriptClassFactory announced");
}

TEST_F(ScriptTaskTest, ParametersGoInAndResultsComeOut) {
  AddScript("Sub.sct", "[B sub ]");
  auto task = LoadedTask("Sub.sct");
  // The first parameter lies below the second, so the script computes 10 - 3 = 7. The other order
  // would give -7.
  task->PushParameter(MakeRef<TSLLongint>(10).Get());
  task->PushParameter(MakeRef<TSLLongint>(3).Get());
  task->Start();
  ASSERT_TRUE(RunUntilIdle(*task));
  EXPECT_EQ(As<TSLLongint>(task->PopResult().Get()).Value(), 7);
}

TEST_F(ScriptTaskTest, AbortEndsAWaitingScriptAtOnce) {
  auto task = Started("Wait.sct", "[B 10000 wait 1 ]");
  // Waits until the script really is in its wait, as an abort before that would test a different
  // case.
  ASSERT_TRUE(PumpUntil([&] { return task->GetContext()->GetState() == csWaiting; }));
  task->Abort();
  // The limit of 5000 is below the 10000 of the wait, so the task cannot get here by simply
  // waiting to the end.
  ASSERT_TRUE(PumpUntil([&] { return !task->IsActive(); }, 5000));
  EXPECT_TRUE(task->Failed());
  EXPECT_EQ(task->GetErrorText(), "script task aborted");
}

TEST_F(ScriptTaskTest, TheWordAbortEndsTheScriptAsAbortedEvenInTheSliceInWhichItEnds) {
  // The three scripts meet the abort in different places: almost at their end, before a long loop
  // and before a wait. The first could finish in the same slice and must still be reported as
  // aborted.
  const std::string scripts[] = {"[B 1 abort ]", "[B abort 100000 [B 1 pop ] repeat ]",
                                 "[B abort 10000 wait ]"};
  for (const std::string& text : scripts) {
    SCOPED_TRACE(text);
    auto task = Started("Abort.sct", text);
    ASSERT_TRUE(RunUntilIdle(*task));
    EXPECT_TRUE(task->Failed());
    EXPECT_EQ(task->GetErrorText(), "script task aborted");
  }
}

TEST_F(ScriptTaskTest, AWaitingScriptGoesOnWhenContinuedOrWhenItsTimeIsUp) {
  auto continued = Started("Long.sct", "[B 100000 wait 7 ]");
  // Continue makes sense only for a waiting script, so the state is awaited first.
  ASSERT_TRUE(PumpUntil([&] { return continued->GetContext()->GetState() == csWaiting; }));
  // The word "wait" is the object the script waits for.
  continued->GetContext()->Continue(continued->GetContext()->LookupObject("wait"));
  ASSERT_TRUE(PumpUntil([&] { return !continued->IsActive(); }, 5000));
  EXPECT_FALSE(continued->Failed());

  auto timed_out = Started("Short.sct", "[B 5 wait 8 ]");
  // Nobody continues this one, so its wait has to run out by itself before the 8 is pushed.
  ASSERT_TRUE(RunUntilIdle(*timed_out));
  EXPECT_FALSE(timed_out->Failed());
  EXPECT_EQ(As<TSLLongint>(timed_out->PopResult().Get()).Value(), 8);
}

TEST_F(ScriptTaskTest, LogWritesOneInformationLine) {
  auto task = Started("Log.sct", "[B 'hello' log ]");
  ASSERT_TRUE(RunUntilIdle(*task));
  EXPECT_FALSE(task->Failed());
  // Compares the whole log, so a second line of whatever kind would fail the test.
  EXPECT_EQ(debug_.Lines(), std::vector<std::string>{"[0000] ***INFO: hello"});
}

TEST_F(ScriptTaskTest, AnAutoFreeTaskIsFreedAfterItHasFinished) {
  int changes = 0;
  manager_.AddChangeHandler(this, [&](TScriptTaskManager&) { ++changes; });
  // With auto-free the task is deleted from within the program, so the unique_ptr must give it up
  // or it would be deleted twice.
  TScriptTask* task = Started("Add.sct", "[B 1 2 add ]").release();
  task->SetAutoFree(true);
  bool finished = false;
  task->OnFinished = [&](TScriptTaskInterface&) { finished = true; };
  EXPECT_EQ(manager_.GetCount(), 1);
  EXPECT_EQ(manager_.GetActiveCount(), 1);
  // The pointer is dangling once the count is 0. From here on the test looks just at its own
  // variables.
  ASSERT_TRUE(PumpUntil([&] { return manager_.GetCount() == 0; }));
  EXPECT_TRUE(finished);
  EXPECT_EQ(changes, 2);  // added and removed
}

TEST_F(ScriptTaskTest, IDsCountOnAndAreNeverUsedAgain) {
  int changes = 0;
  manager_.AddChangeHandler(this, [&](TScriptTaskManager&) { ++changes; });
  auto first = std::make_unique<TScriptTask>();
  auto second = std::make_unique<TScriptTask>();
  EXPECT_EQ(manager_.IndexOfTask(second.get()), 1);
  first.reset();
  // Indexes close up when a task goes, so second moves from 1 to 0, while its ID stays 2.
  EXPECT_EQ(manager_.IndexOfTask(second.get()), 0);
  // Removed before the third task is made, so the count stays at 3: two tasks added and one
  // removed.
  manager_.RemoveChangeHandler(this);
  TScriptTask third;
  EXPECT_EQ(second->GetID(), 2u);
  EXPECT_EQ(third.GetID(), 3u);
  EXPECT_EQ(manager_.GetTask(1), &third);
  EXPECT_EQ(changes, 3);
}

TEST_F(ScriptTaskTest, TwoScriptsInterleaveByTimeSlices) {
  // A slice of 0 ms ends at the first reading of the clock, so every slice is as many steps
  // long whatever the speed of the machine, and each round of a script takes several of them.
  storage_.Interpreter().SetTimeSliceMs(0);
  // Ten rounds of 300 additions make 3000, with one log line at the end of each round. The %s
  // becomes the script's own letter, to tell the lines apart.
  const std::string text = "[B 0 10 [B 300 [B 1 add ] repeat '%s' log ] repeat ]";
  auto a = Started("A.sct", Format(text.c_str(), "A"));
  auto b = Started("B.sct", Format(text.c_str(), "B"));
  ASSERT_TRUE(PumpUntil([&] { return !a->IsActive() && !b->IsActive(); }));
  EXPECT_FALSE(a->Failed());
  EXPECT_FALSE(b->Failed());
  // Each went on where it stopped: every addition counted once.
  EXPECT_EQ(As<TSLLongint>(a->PopResult().Get()).Value(), 3000);
  EXPECT_EQ(As<TSLLongint>(b->PopResult().Get()).Value(), 3000);
  const std::vector<std::string> lines = debug_.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[0000] ***INFO: A"), 10);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[0000] ***INFO: B"), 10);
  const auto first_b = std::find(lines.begin(), lines.end(), "[0000] ***INFO: B");
  const auto last_a = std::find(lines.rbegin(), lines.rend(), "[0000] ***INFO: A");
  ASSERT_NE(first_b, lines.end());
  ASSERT_NE(last_a, lines.rend());
  // B began before A ended.
  EXPECT_LT(first_b - lines.begin(), lines.rend() - last_a - 1);
}

class ScriptTaskDebugTest : public ScriptTaskTest {
 protected:
  // Starts the script in debug mode and steps the scheduler until the script halts.
  std::unique_ptr<TScriptTask> HaltedAtStart(const std::string& name, const std::string& text) {
    AddScript(name, text);
    auto task = std::make_unique<TScriptTask>();
    // Comes before LoadScript, so that the debugger is told of the script and its elements have
    // positions to show.
    task->SetDebugMode(true);
    task->LoadScript(name);
    task->Start();
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(PumpUntil([&] { return !Calls().empty() && Calls().back() == "NotifyBreak"; }));
    return task;
  }
  // A reference to the factory's own list, so a test can clear it and then see just the calls that
  // follow.
  std::vector<std::string>& Calls() { return debuggers_.Calls(); }

  test::TRecordingDebuggerFactory debuggers_;
};

TEST_F(ScriptTaskDebugTest, ADebugTaskHaltsBeforeItsFirstWordAndStepsOneWordAtATime) {
  auto task = HaltedAtStart("Debug.sct", "[B 1\n 2 add ]");
  std::vector<std::string>& calls = Calls();
  // The numbers after ShowPosition are the script's ID, the offset in its text counted from 0, and
  // the length. The first 1 is at offset 3, and the 2 at offset 6, as the line break counts as a
  // character.
  EXPECT_EQ(calls, (std::vector<std::string>{"CreateDebugger", "SetContext", "Reset",
                                             "AddScript Debug.sct 1", "NotifyStart",
                                             "SetScriptTask", "ShowPosition 1 3 1",
                                             "NotifyBreak"}));
  // The halt comes before the first word is executed, so nothing is on the stack yet; after one
  // step there is one operand.
  EXPECT_EQ(task->GetContext()->OperandStack().GetCount(), 0);
  calls.clear();
  task->StepInto();
  ASSERT_TRUE(PumpUntil([&] { return calls.size() == 3; }));
  EXPECT_EQ(calls, (std::vector<std::string>{"NotifyStep", "ShowPosition 1 6 1", "NotifyBreak"}));
  EXPECT_EQ(task->GetContext()->OperandStack().GetCount(), 1);
  calls.clear();
  task->Run();
  ASSERT_TRUE(RunUntilIdle(*task));
  EXPECT_FALSE(task->Failed());
  EXPECT_EQ(calls, (std::vector<std::string>{"NotifyRun", "NotifyFinished",
                                             "SetStatusText Script Finished!", "ClearPosition"}));
}

TEST_F(ScriptTaskDebugTest, ARuntimeErrorInDebugModeShowsItsPositionToTheDebugger) {
  auto task = HaltedAtStart("Fail.sct", "[B 1 0 idiv ]");
  std::vector<std::string>& calls = Calls();
  calls.clear();
  task->Run();
  ASSERT_TRUE(RunUntilIdle(*task));
  // The word idiv starts at offset 7 and is 4 characters long. A failed run ends with NotifyError
  // and the error line as status, without NotifyFinished.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "NotifyRun", "ShowPosition 1 7 4", "NotifyError",
                       "SetStatusText [Fail.sct, 1] Runtime error: Division by zero"}));
}

TEST_F(ScriptTaskDebugTest, AFreedDebugTaskNoLongerTracesTheScriptsThatRunAfterIt) {
  auto debugged = HaltedAtStart("Debug.sct", "[B 1 pop ]");
  // Freed while its script is still halted, the moment at which the interpreter could keep a link
  // to it.
  debugged.reset();
  // A breakpoint reaches the trace hook of the interpreter, which must not lead to the freed task.
  auto task = LoadedTask("Debug.sct");
  // Elements count from 0, so this is the word "pop".
  As<TSLBlock>(task->GetScript()).GetObjAtIndex(1)->DebugInfo()->SetBreakpoint(true);
  task->Start();
  ASSERT_TRUE(RunUntilIdle(*task));
  EXPECT_FALSE(task->Failed());
}

TEST_F(ScriptTaskDebugTest, APlainRunOfTheScriptPassesTheBreakpointWhereTheDebugRunHalts) {
  auto debugged = HaltedAtStart("Shared.sct", "[B 1 2 add ]");
  // Element 2 is "add", so the run halts with 1 and 2 already pushed.
  As<TSLBlock>(debugged->GetScript()).GetObjAtIndex(2)->DebugInfo()->SetBreakpoint(true);
  debugged->Run();
  ASSERT_TRUE(PumpUntil([&] { return debugged->GetContext()->GetState() == csBreakpoint; }));
  // The same decoded elements, as two runs of an archive's script share them.
  TScriptTask plain;
  // Sharing the block means sharing its breakpoint as well, but the context is a new one, so the
  // two runs have separate stacks.
  plain.SetScript(debugged->GetScript());
  plain.SetContext(storage_.CreateContext().Get());
  // If the count is the same after the plain run, the debugger was told nothing about it.
  const size_t calls = Calls().size();
  plain.Start();
  ASSERT_TRUE(RunUntilIdle(plain));
  EXPECT_FALSE(plain.Failed());
  EXPECT_EQ(As<TSLLongint>(plain.PopResult().Get()).Value(), 3);
  EXPECT_EQ(Calls().size(), calls);
  // The halted run must not have been moved on by the other one.
  EXPECT_EQ(debugged->GetContext()->GetState(), csBreakpoint);
  // A halted script does not end by itself, so it is aborted and pumped until idle before its task
  // is destroyed.
  debugged->Abort();
  ASSERT_TRUE(RunUntilIdle(*debugged));
}

}  // namespace
}  // namespace tav
