/*
 * Exercises native classes offered to scripts, using a tally class that logs the life of its
 * objects. A class is announced to a storage manager, a script creates an object by the class
 * name, and a method call arrives in ExecuteMethod as an index into the class's method names.
 * Arguments and results travel over the operand stack through the context interface, either by
 * direct calls or through its slots. The tests also follow shared ownership, methods that outlive
 * their object, and methods that suspend the script until Continue is called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"
#include "script/interpreter/raise_script_error.h"
#include "script/native/script_class.h"
#include "script/interpreter/sl_context.h"
#include "script/storage/storage_manager.h"
#include "tests/script/script_runner.h"
#include "tests/support/debug_capture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

// A native class whose objects keep a running total. Its methods, by the names it is given:
// "Add" (n), "Total" (-> total), "Fail" (raises a script error), "Later" (waits; whoever
// continues it pushes the result), "Again" (waits, then runs once more and pushes the total).
// The log notes every object made and destroyed.
class TTallyClass final : public TScriptClass {
 public:
  // A name's position in the list is its method index, so by default "Add" is 0 and "Total" is 1.
  // Tests pass other lists to see which methods an object gets.
  explicit TTallyClass(std::vector<std::string> method_names = {"Add", "Total", "Fail", "Later",
                                                                "Again"})
      : method_names_(std::move(method_names)) {}

  // The count is checked before IsInteger, which raises an error on an empty stack. Only the top
  // value matters: in "g /b Create:Tally" the top is the name /b, so the total starts at 0.
  void* CreateObject(TContextInterfaceImplementation& context_interface) override {
    // A number on the operand stack is the first total.
    const bool has_start =
        context_interface.Context().OperandStack().GetCount() > 0 && context_interface.IsInteger();
    // The unique_ptr frees the number if logging throws; after release() the caller holds it as a
    // raw pointer until DestroyObject.
    auto object = std::make_unique<int64_t>(has_start ? context_interface.PopInteger() : 0);
    log.push_back(Format("create %lld", static_cast<long long>(*object)));
    return object.release();
  }

  void DestroyObject(void* native_object) override {
    // Takes ownership back, so the number is freed on return. The log shows the total at that
    // moment, not the starting one: an object created with 10 and given 5 logs "destroy 15".
    const std::unique_ptr<int64_t> object(static_cast<int64_t*>(native_object));
    log.push_back(Format("destroy %lld", static_cast<long long>(*object)));
  }

  // Turns the index back into a name and chooses the branch by exact spelling. An index outside
  // the list makes at() throw.
  void ExecuteMethod(void* native_object, int32_t method_index,
                     TContextInterfaceImplementation& context_interface) override {
    int64_t& total = *static_cast<int64_t*>(native_object);
    const std::string& name = method_names_.at(static_cast<size_t>(method_index));
    if (name == "Add") {
      // If the top operand is not an integer, PopInteger throws before the addition and the total
      // keeps its value.
      total += context_interface.PopInteger();
    } else if (name == "Total") {
      context_interface.PushInteger(total);
    } else if (name == "Fail") {
      RaiseScriptError(context_interface.Context(), "tally failed");
    } else if (name == "Later") {
      // The interface and the awaited object are kept so that the test can continue the script
      // from outside. Nothing is pushed here, so the result has to be supplied before Continue.
      waiting = &context_interface;
      waiter = native_object;
      context_interface.Wait(native_object, TSLContext::kNoTimeOut);
    } else if (context_interface.GetCallState() == 0) {  // "Again"
      waiting = &context_interface;
      waiter = native_object;
      // The state is what tells the second run from the first: with 1 set, the method takes the
      // last branch when it is executed again.
      context_interface.SetCallState(1);
      context_interface.Wait(native_object, TSLContext::kNoTimeOut);
    } else {
      // Back to 0, so that a later call of "Again" waits first instead of pushing the total at
      // once.
      context_interface.SetCallState(0);
      context_interface.PushInteger(total);
    }
  }

  std::string GetMethodName(int32_t method_index) override {
    // A negative index becomes a huge unsigned one and so also gives the empty name, which marks
    // the end of the methods.
    const auto index = static_cast<size_t>(method_index);
    return index < method_names_.size() ? method_names_[index] : "";
  }

  std::vector<std::string> log;
  TContextInterfaceImplementation* waiting = nullptr;
  const void* waiter = nullptr;  // the object the script waits for

 private:
  std::vector<std::string> method_names_;
};

// A script context whose Create namespace holds the class under "Tally", and whose Global holds
// the dictionary "g" for the scripts' objects.
class ScriptClassTest : public testing::Test {
 protected:
  // runner_ receives the class namespace of storage_, so storage_ has to be constructed before it.
  ScriptClassTest() : runner_(&storage_.ScriptClasses()) {
    storage_.AnnounceScriptClass("Tally", tally_, 1);
    runner_.Define("g", "[D ]");
  }

  std::string Run(const std::string& script) { return runner_.Run("[B " + script + " ]"); }
  // Runs the script inside a "tryexcept" whose handler leaves the "Msg" of the exception.
  std::string Caught(const std::string& script) {
    // Values left by earlier runs stay below the message, while those pushed inside the protected
    // block are gone when the handler runs.
    return Run("[B " + script + " ] [B /Msg get ] tryexcept");
  }
  TContextInterfaceImplementation& Interface() { return runner_.Context().ContextInterface(); }

  // The order of these members matters: runner_ comes last, so it is built from a finished
  // storage_ and destroyed while storage_ and tally_ still exist.
  TStorageManager storage_;
  TRef<TTallyClass> tally_ = MakeRef<TTallyClass>();
  test::TScriptRunner runner_;
};

// Each row applies one operation to a prepared stack. A pop of the wrong type raises an error and
// leaves the operand in place, and there is no conversion: an integer 5 is not accepted as a real.
// The Is... queries look at the top value and remove nothing; their two digits are the two
// answers, so "10" means integer yes, real no.
TEST_F(ScriptClassTest, OperationsTakeAndLeaveValuesOfTheirClassOnly) {
  using TOperation = std::function<std::string(TContextInterfaceImplementation&)>;
  const struct {
    const char* operands;  // script text run first
    TOperation operation;
    const char* result;  // what the operation gives, or its error
    const char* after;   // the operand stack afterwards
  } cases[] = {
      {"7 5", [](auto& it) { return std::to_string(it.PopInteger()); }, "5", "7"},
      {"7 5", [](auto& it) { return Format("%g", it.PopReal()); }, "Invalid class typecast",
       "7 5"},
      {"2.5", [](auto& it) { return Format("%g", it.PopReal()); }, "2.5", ""},
      {"2.5", [](auto& it) { return std::to_string(it.PopInteger()); },
       "Invalid class typecast", "2.5"},
      {"'ab'", [](auto& it) { return it.PopString(); }, "ab", ""},
      {"/ab", [](auto& it) { return it.PopString(); }, "Invalid class typecast", "/ab"},
      {"/ab", [](auto& it) { return it.PopIdent(); }, "ab", ""},
      {"#0", [](auto& it) { return std::to_string(it.PopBoolean()); }, "0", ""},
      {"", [](auto& it) { return std::to_string(it.PopInteger()); },
       "TSLStack.ObjectAtIndex: no object to fetch at index -1", ""},
      {"", [](auto& it) { return std::to_string(it.IsString()); },
       "TSLStack.ObjectAtIndex: no object to fetch at index -1", ""},
      {"5", [](auto& it) { return Format("%d%d", it.IsInteger(), it.IsReal()); }, "10", "5"},
      {"5.0", [](auto& it) { return Format("%d%d", it.IsInteger(), it.IsReal()); }, "01", "5.0"},
      {"'x' #1",
       [](auto& it) { return Format("%d%d", it.IsString(), it.IsBoolean()); }, "01",
       "'x' #1"},
      {"1", [](auto& it) { it.PushReal(0.5); it.PushString("s"); it.PushBoolean(true);
                           return std::string(); }, "", "1 0.5 's' #1"},
  };
  // A new runner per row keeps operands left by one case out of the next.
  for (const auto& c : cases) {
    test::TScriptRunner runner;
    runner.Run(std::string("[B ") + c.operands + " ]");
    std::string result;
    const std::string error =
        MessageOf([&] { result = c.operation(runner.Context().ContextInterface()); });
    // MessageOf returns "(no error)" when nothing was thrown; only then does the operation's own
    // result count.
    EXPECT_EQ(error == "(no error)" ? result : error, c.result) << c.operands;
    EXPECT_EQ(runner.Operands(), c.after) << c.operands;
  }
}

TEST_F(ScriptClassTest, APushedNameRunsOnlyWhenExecuted) {
  Run("5");
  // The name lies on the stack as a value; "exec" then runs it, and "dup" doubles the 5.
  Interface().PushIdent("dup");
  EXPECT_EQ(runner_.Operands(), "5 dup");
  EXPECT_EQ(Run("exec"), "5 5");
}

TEST_F(ScriptClassTest, TheSlotsKeepTheFirstFailureOfALibraryCallAndRaiseItAfterwards) {
  Run("5");
  TContextInterfaceImplementation& it = Interface();
  // Starts at -1 so that the 0.0 expected below can only come from the failed PopReal.
  double real = -1;
  const std::string error = MessageOf([&] {
    // The failure does not leave the callback: PopReal returns 0 and the next line still runs. The
    // error is thrown once the callback has returned.
    it.CallThroughSlots([&] {
      real = it.slots->PopReal(&it);
      it.slots->PushInteger(&it, 6);  // does nothing once an operation has failed
    });
  });
  EXPECT_EQ(error, "Invalid class typecast");
  EXPECT_EQ(real, 0.0);
  EXPECT_EQ(runner_.Operands(), "5");

  Run("'text' /name");
  std::string texts;
  // A new call starts without the earlier failure. The name is on top, so it is popped before the
  // text.
  it.CallThroughSlots([&] {
    const TContextText name = it.slots->PopIdent(&it);
    texts = TextOf(name) + "|";
    const TContextText text = it.slots->PopString(&it);
    texts += TextOf(text);
    // The length decides, not the terminating zero: 2 of the 3 characters are pushed, giving 'ab'.
    it.slots->PushString(&it, "abc", 2);
  });
  EXPECT_EQ(texts, "name|text");
  EXPECT_EQ(runner_.Operands(), "5 'ab'");
}

TEST_F(ScriptClassTest, AFailureOutsideALibraryCallGoesToTheDebugLog) {
  test::DebugCapture capture;
  // The context is not waiting, so Continue fails; with no CallThroughSlots around it to raise the
  // error afterwards, the message is expected in the log.
  Interface().slots->Continue(&Interface(), nullptr);
  EXPECT_EQ(capture.Lines(),
            std::vector<std::string>{"[0002] ***ERROR: continue called while not in wait state"});
}

// In the second row "C" is never reached because the name before it is empty. In the last row "A"
// and "a" collide, as names ignore case.
TEST_F(ScriptClassTest, AnObjectHasTheMethodsUpToTheFirstEmptyName) {
  const struct {
    std::vector<std::string> names;
    const char* result;
  } cases[] = {
      {{"A", "B", "C"}, "3 /A /B /C"},
      {{"A", "", "C"}, "1 /A"},
      {{}, "0"},
      {{"A", "a"}, "error: TSLClass.AddObject: object with name 'a' already exists"},
  };
  for (const auto& c : cases) {
    const auto script_class = MakeRef<TTallyClass>(c.names);
    TStorageManager storage;
    storage.AnnounceScriptClass("Named", script_class, 1);
    test::TScriptRunner runner(&storage.ScriptClasses());
    EXPECT_EQ(runner.Run("[B Named dup count exch [B ] forall ]"), c.result);
    // The native object is destroyed exactly once in every row, including the one where adding its
    // methods fails.
    EXPECT_EQ(script_class->log, (std::vector<std::string>{"create 0", "destroy 0"}))
        << c.result;
  }
}

TEST_F(ScriptClassTest, EachCreationMakesAnObjectThatCopiesShare) {
  // a and c name one object and b another: 10 + 5 gives 15 through a, and b has 0 + 1.
  EXPECT_EQ(Run("g /a 10 Tally put g /b Create:Tally put "
                "g /c g.a dup exch pop put 5 g.c.Add 1 g.b.Add g.a.Total g.b.Total"),
            "15 1");
  // Two creations for three names: "dup" and "put" made no new native object.
  EXPECT_EQ(tally_->log, (std::vector<std::string>{"create 10", "create 0"}));
  // Dropping one of two names keeps the object; dropping the last destroys it once.
  Run("pop pop g /a del");
  EXPECT_EQ(tally_->log.size(), 2u);
  Run("g /c del");
  EXPECT_EQ(tally_->log, (std::vector<std::string>{"create 10", "create 0", "destroy 15"}));
}

TEST_F(ScriptClassTest, MethodsTakeArgumentsAndReportFailuresAsScriptExceptions) {
  EXPECT_EQ(Run("g /a Tally put 4 g.a.Add 3 g.a.Add g.a.Total"), "7");
  EXPECT_EQ(Caught("g.a.Fail"), "7 'tally failed'");
  // Removes the 7 and the message, which would otherwise stand before the next result.
  runner_.Context().OperandStack().Clear();
  EXPECT_EQ(Caught("'x' g.a.Add"), "'Invalid class typecast'");
}

TEST_F(ScriptClassTest, AMethodKeptAfterItsObjectIsGoneRaisesInsteadOfRunning) {
  // "get" fetches the method without running it. Keeping it under m does not keep the native
  // object alive, so deleting a destroys that object at once.
  EXPECT_EQ(Run("g /a 2 Tally put g /m g.a /Total get put g /a del"), "");
  EXPECT_EQ(tally_->log, (std::vector<std::string>{"create 2", "destroy 2"}));
  EXPECT_EQ(Caught("g.m"),
            "'TSLScrObjMethod.Execute: the native object of method 1 no longer exists'");
}

TEST_F(ScriptClassTest, AWaitingMethodSuspendsTheScriptUntilItIsContinued) {
  Run("g /a 3 Tally put");
  const struct {
    const char* method;
    bool completion_pushes;
    const char* result;
  } cases[] = {
      {"Later", true, "42 'next'"},  // call state 0: the completion pushes the result
      {"Again", false, "3 'next'"},  // call state 1: the method runs once more
  };
  for (const auto& c : cases) {
    runner_.Context().OperandStack().Clear();
    runner_.Start(std::string("[B g.a.") + c.method + " 'next' ]");
    // Cleared so that the check below proves the method of this case ran, not that of the previous
    // one.
    tally_->waiting = nullptr;
    EXPECT_EQ(runner_.RunToEnd(), "(stopped)");
    EXPECT_EQ(runner_.Context().GetState(), csWaiting);
    EXPECT_EQ(runner_.Context().WaitTime(), TSLContext::kNoTimeOut);
    ASSERT_NE(tally_->waiting, nullptr);
    // The 42 has to be on the stack before the script resumes, since 'next' is pushed right after
    // the method. "Again" needs no value here: its second run pushes the total, 3.
    if (c.completion_pushes) tally_->waiting->PushInteger(42);
    // Continue is given the same object that the method passed to Wait.
    tally_->waiting->Continue(tally_->waiter);
    EXPECT_EQ(runner_.RunToEnd(), c.result) << c.method;
  }
}

TEST(ScriptClassAnnounceTest, ANameIsAnnouncedOnce) {
  TStorageManager storage;
  EXPECT_FALSE(storage.IsScriptClassAnnounced("tally"));
  storage.AnnounceScriptClass("Tally", MakeRef<TTallyClass>(), 1);
  EXPECT_TRUE(storage.IsScriptClassAnnounced("tally"));
  // The spelling differs only in case, so it counts as the same name; the message quotes it as
  // given in the refused call.
  EXPECT_EQ(MessageOf([&] { storage.AnnounceScriptClass("TALLY", MakeRef<TTallyClass>(), 0); }),
            "TStorageManager.AnnounceScriptClass: class with name 'TALLY' already announced");
}

}  // namespace
}  // namespace tav
