/*
 * Tests how a native method suspends its script with a TScriptWait and how the script goes on
 * after a completion, a time-out or an abort. The fixture announces small native classes, and a
 * script makes an object of one and calls its methods. The test runs the loop until the context is
 * waiting, reaches the object through the static "last", ends the wait, and compares the operands
 * that Finish returns. Methods with two halves tell them apart by the context's call state, which
 * is 0 on the first entry and 1 on the second.
 */
#include "scripting/native/script_wait.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "runtime/exception.h"
#include "script/interpreter/sl_context.h"
#include "script/native/context_interface_implementation.h"
#include "scripting/native/script_class_of.h"
#include "tests/script/script_text_support.h"
#include "tests/scripting/script_class_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "tests/support/manual_timer_clock.h"

namespace tav {
namespace {

// A native object with a method of each kind: "Twice" (n -> 2n), "Later" (waits until completed;
// the script goes on), "Again" (waits, then runs again and pushes 'again'), "Receive" (time-out
// -> whether the wait completed), "Around" (runs the word "inner" between its two entries and
// pushes 'around' after it), "Expired", and "Unused" without routine. The last made is known to
// the tests, which complete its waits.
class TWaitTestObject {
 public:
  explicit TWaitTestObject(const TScriptSystemSource&) { last = this; }
  ~TWaitTestObject() {
    // An object that ends clears the pointer only if no newer one has taken its place.
    if (last == this) last = nullptr;
  }

  static std::span<const TScriptMethod<TWaitTestObject>> Methods() {
    // Static, because the returned span merely points at the array and would dangle with a local
    // one.
    static constexpr std::array<TScriptMethod<TWaitTestObject>, 7> kMethods = {{
        {"Twice", &TWaitTestObject::Twice},
        {"Later", &TWaitTestObject::Later},
        {"Again", &TWaitTestObject::Again},
        {"Receive", &TWaitTestObject::Receive},
        {"Around", &TWaitTestObject::Around},
        {"Expired", &TWaitTestObject::Expired},
        {"Unused", nullptr},
    }};
    return kMethods;
  }

  void Twice(TContextInterfaceImplementation& context) {
    // PopInteger raises on a wrong type before anything is pushed, and the operand stays on the
    // stack.
    context.PushInteger(2 * context.PopInteger());
  }
  void Later(TContextInterfaceImplementation& context) {
    // The 0 is the call state for the time after the wait: the method is not entered again and the
    // script takes its next word. Again and Receive pass 1 to be entered a second time.
    wait.Begin(context, 0, TScriptWait::kNoTimeOut, [] {});
  }
  void Again(TContextInterfaceImplementation& context) {
    if (context.GetCallState() == 0) return wait.Begin(context, 1, TScriptWait::kNoTimeOut, [] {});
    // A call state other than 0 asks for another entry, so it has to go back to 0 once the method
    // is done.
    context.SetCallState(0);
    wait.Finish();
    context.PushString("again");
  }
  void Receive(TContextInterfaceImplementation& context) {
    // The time-out is popped on the first entry alone; on the second it is no longer on the stack.
    if (context.GetCallState() == 0)
      return wait.Begin(context, 1, TScriptWait::TimeOutOf(context.PopInteger()), [] {});
    context.SetCallState(0);
    // Finish tells how the wait ended: true for a completion, false for a time-out.
    context.PushBoolean(wait.Finish());
  }
  void Around(TContextInterfaceImplementation& context) {
    if (context.GetCallState() == 0) {
      // Set before returning, so that the method is entered again once "inner" has ended, its
      // waits included. That is why 'around' lands above whatever "inner" pushed.
      context.SetCallState(1);
      context.ExecuteWord("inner");
      return;
    }
    context.SetCallState(0);
    context.PushString("around");
  }
  void Expired(TContextInterfaceImplementation& context) { context.PushBoolean(wait.Expired()); }

  // Does not own the object, whose life depends on the script; null before the first is made and
  // after the latest has ended.
  static inline TWaitTestObject* last = nullptr;
  // Part of the object rather than of one call, so Expired can still report how the wait begun by
  // Receive ended.
  TScriptWait wait;
};

// A class without methods, and one whose objects cannot be made.
class TNoMethodsObject {
 public:
  explicit TNoMethodsObject(const TScriptSystemSource&) {}
  static std::span<const TScriptMethod<TNoMethodsObject>> Methods() { return {}; }
};

class TUnmadeObject {
 public:
  // The exception leaves the constructor and ends the script as a runtime error with this text.
  explicit TUnmadeObject(const TScriptSystemSource&) { throw Exception("no such thing here"); }
  static std::span<const TScriptMethod<TUnmadeObject>> Methods() { return {}; }
};

class ScriptWaitTest : public test::ScriptClassFixture {
 protected:
  ScriptWaitTest() {
    storage_.AnnounceScriptClass("WaitTest", MakeRef<TScriptClassOf<TWaitTestObject>>(nullptr), 1);
    storage_.AnnounceScriptClass("NoMethods", MakeRef<TScriptClassOf<TNoMethodsObject>>(nullptr),
                                 1);
    storage_.AnnounceScriptClass("Unmade", MakeRef<TScriptClassOf<TUnmadeObject>>(nullptr), 1);
  }

  // The error lines of the debug log.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const std::string& line : debug_.Lines()) {
      if (line.find("ERROR") != std::string::npos) errors.push_back(line);
    }
    return errors;
  }
  // Runs the loop until the script waits.
  void RunUntilWaiting(test::TScriptTaskRun& run) {
    // Has to return before a test uses "last", which may be null as long as the script has not
    // made its object.
    application_.RunUntil([&] { return run.Task().GetContext()->GetState() == csWaiting; });
  }
};

TEST_F(ScriptWaitTest, MethodsRunByTheirNamesAndFailAsRuntimeErrors) {
  const struct {
    const char* script;
    const char* result;
  } cases[] = {
      {"[B /o WaitTest def 21 o.Twice ]", "42"},
      {"[B /o WaitTest def 5 o.Unused ]", "5"},  // a name without routine does nothing
      {"[B NoMethods count ]", "0"},
      // The wrong type stays where the method found it.
      {"[B /o WaitTest def 'x' [B o.Twice ] [B /Msg get ] tryexcept ]",
       "'x' 'Invalid class typecast'"},
      {"[B Unmade ]", "error: Runtime error: no such thing here"},
  };
  for (const auto& c : cases) EXPECT_EQ(test::RunScriptTask(c.script), c.result) << c.script;
}

TEST_F(ScriptWaitTest, ACompletedWaitGoesOnWithTheNextWordOrRunsTheMethodAgain) {
  const struct {
    const char* method;
    const char* result;
  } cases[] = {{"Later", "'before' 'next'"}, {"Again", "'before' 'again' 'next'"}};
  for (const auto& c : cases) {
    test::TScriptTaskRun run(std::string("[B /o WaitTest def 'before' o.") + c.method +
                             " 'next' ]");
    RunUntilWaiting(run);
    TWaitTestObject::last->wait.Complete();
    EXPECT_EQ(run.Finish(), c.result) << c.method;
  }
}

TEST_F(ScriptWaitTest, AMethodThatRunsAWaitingWordIsEnteredAgainOnlyAfterIt) {
  test::TScriptTaskRun run("[B /o WaitTest def /inner [B 'inner' o.Later ] def o.Around 'next' ]");
  RunUntilWaiting(run);
  // 'around' is not there yet: the wait inside "inner" holds back the second entry of Around.
  EXPECT_EQ(test::OperandsText(run.Task().GetContext()->OperandStack()), "'inner'");
  TWaitTestObject::last->wait.Complete();
  EXPECT_EQ(run.Finish(), "'inner' 'around' 'next'");
}

TEST_F(ScriptWaitTest, ATimeOutBeforeTheCompletionLeavesTheWaitExpiredWhateverComesAfter) {
  // Made before the run, so that the 50 of Receive counts on this clock and passes only with
  // Advance.
  test::ManualTimerClock clock;
  test::TScriptTaskRun timed_out("[B /o WaitTest def 50 o.Receive o.Expired ]");
  RunUntilWaiting(timed_out);
  clock.Advance(50);
  EXPECT_EQ(timed_out.Finish(), "#0 #1");
  // The run is still in scope and keeps its object alive, so the completion can arrive after the
  // time-out.
  TWaitTestObject& late = *TWaitTestObject::last;
  late.wait.Complete();
  // Gives the loop a turn, so that anything the late completion left to do is done before the
  // check.
  application_.RunUntil([] { return true; });
  EXPECT_TRUE(late.wait.Expired());

  test::TScriptTaskRun completed("[B /o WaitTest def 50 o.Receive o.Expired ]");
  RunUntilWaiting(completed);
  TWaitTestObject::last->wait.Complete();
  clock.Advance(50);  // too late: the completion came first
  EXPECT_EQ(completed.Finish(), "#1 #0");
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(ScriptWaitTest, ARunAbortedWhileAMethodWaitsTakesTheWaitWithIt) {
  test::TScriptTaskRun run("[B /o WaitTest def o.Later 'next' ]");
  RunUntilWaiting(run);
  run.Task().Abort();
  EXPECT_EQ(run.Finish(), "error: script task aborted");
  EXPECT_EQ(run.Task().GetContext()->GetState(), csFinished);
  // The object is still there after the abort, so a completion can still come in. It must neither
  // wake the finished context nor log an error.
  TWaitTestObject::last->wait.Complete();
  application_.RunUntil([] { return true; });
  EXPECT_EQ(run.Task().GetContext()->GetState(), csFinished);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(ScriptWaitTest, CompletionsFromAnotherThreadRaceTimeOutsWithoutHarm) {
  constexpr int kWaits = 1000;
  // The script counts from 0 and calls Receive 1000 times with a time-out of 1, adding 1 for each
  // wait that ended by completion.
  test::TScriptTaskRun run(
      "[B /o WaitTest def 0 " + std::to_string(kWaits) +
      " [B 1 o.Receive [B 1 add ] if ] repeat ]");
  // The receiving thread needs the object's wait, so the script has to make the object first.
  application_.RunUntil([] { return TWaitTestObject::last != nullptr; });
  TScriptWait& wait = TWaitTestObject::last->wait;
  std::atomic<bool> racing = true;
  std::thread receiver([&] {
    // The pauses run 0, 3, 24, 171, 1200, 903 and so on, always below 1500 microseconds, so the
    // completions fall at varying moments of the waits.
    for (unsigned pause = 0; racing; pause = (pause * 7 + 3) % 1500) {
      wait.Complete();
      std::this_thread::sleep_for(std::chrono::microseconds(pause));
    }
  });
  const std::string completed = run.Finish();
  // The thread has to stop before the run ends, since it uses a wait inside the run's object.
  racing = false;
  receiver.join();
  // Each wait ended once, by its completion or by its time-out, and nothing went astray.
  EXPECT_LE(std::stoi(completed), kWaits);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tav
