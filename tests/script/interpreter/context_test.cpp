/*
 * Tests the context in which a script runs: its name look-up, its wait states, its operand stack
 * and its error mark. Names are searched through a stack of dictionaries or, with a prefix, in one
 * namespace, and dots lead into nested dictionaries. A context moves between idle, waiting,
 * continuing and finished, and calls that do not fit the present state are refused with a message.
 * Most tests reach the context through a script runner, which also runs scripts and shows the
 * operands that they leave.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/composites/sl_block.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "tests/script/script_runner.h"
#include "tests/script/script_text_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::DecodeText;
using test::MessageOf;

class ContextTest : public testing::Test {
 protected:
  TSLContextImplementation& Context() { return runner_.Context(); }
  // The name the look-up finds, as script text, or "none".
  std::string Found(const std::string& name, TSLDictionary** found_in = nullptr) {
    // EncodeText ends a number with a space, which is why the expected texts read "7 " and not
    // "7".
    const TSLObject* found = Context().FindObject(name, found_in);
    return found ? test::EncodeText(found) : "none";
  }

  test::TScriptRunner runner_;
};

TEST_F(ContextTest, ANewContextSearchesGlobalThenCreateThenSystem) {
  TContextStackInterface& dictionaries = Context().DictionaryStack();
  ASSERT_EQ(dictionaries.GetCount(), 3);
  const char* const names[] = {"Global", "Create", "System"};
  for (int32_t depth = 0; depth < 3; ++depth) {
    // Depth 0 is the top of the stack and is searched first, so Global hides Create and Create
    // hides System.
    EXPECT_EQ(dictionaries.Peek(depth), Context().Namespaces().GetObjWithName(names[depth]));
  }
  auto& create = As<TSLDictionary>(Context().Namespaces().GetObjWithName("Create"));
  create.AddObject("x", MakeRef<TSLLongint>(2).Get());
  runner_.System().AddObject("x", MakeRef<TSLLongint>(1).Get());
  // System holds 1 and Create holds 2, so the plain name finds 2 until Global defines its own x as
  // 3. A prefix goes straight to the named dictionary.
  EXPECT_EQ(Found("x"), "2 ");
  runner_.Define("x", "3");
  EXPECT_EQ(Found("x"), "3 ");
  EXPECT_EQ(Found("System:x"), "1 ");
  EXPECT_EQ(Found("Create:x"), "2 ");
}

TEST_F(ContextTest, AGlobalNameShadowsABuiltInThatTheSystemPrefixStillReaches) {
  runner_.Define("add", "'mine'");
  // The plain name pushes the global string, and the prefixed one still adds 1 and 2 to give 3.
  EXPECT_EQ(runner_.Run("[B add 1 2 System:add ]"), "'mine' 3");
}

TEST_F(ContextTest, NamespacesAndDottedNamesDirectTheLookUp) {
  runner_.Define("cfg", "[D /axis [D /speed 5 ] /n 7 ]");
  runner_.Define("seven", "7");
  // The dictionary is reported only for a name with a prefix or dots, and it is reported even when
  // the last part is missing. So "cfg.axis.missing" finds nothing but names axis, while plain
  // "seven" is found and names no dictionary. When an earlier part fails, as in
  // "cfg.missing.speed", neither is given.
  const struct {
    const char* name;
    const char* found;
    const char* dictionary;  // where the last part belongs: "none", "Global" or "axis"
  } cases[] = {
      {"seven", "7 ", "none"},
      {"Global:seven", "7 ", "Global"},
      {"GLOBAL:SEVEN", "7 ", "Global"},
      {"Create:seven", "none", "Create"},
      {"Nowhere:seven", "none", "none"},
      {"cfg.axis.speed", "5 ", "axis"},
      {"CFG.Axis.Speed", "5 ", "axis"},
      {"Global:cfg.axis.speed", "5 ", "axis"},
      {"cfg.axis.missing", "none", "axis"},
      {"cfg.missing.speed", "none", "none"},
      {"cfg.n.speed", "none", "none"},  // a number has no parts
      {"Global:", "none", "Global"},    // a namespace without an entry
  };
  TSLDictionary& global = runner_.Global();
  TSLDictionary& axis =
      As<TSLDictionary>(As<TSLDictionary>(global.GetObjWithName("cfg")).GetObjWithName("axis"));
  TSLDictionary& create = As<TSLDictionary>(Context().Namespaces().GetObjWithName("Create"));
  for (const auto& c : cases) {
    // Starting from a real dictionary shows that a look-up writes null itself when it has none to
    // report.
    TSLDictionary* found_in = &create;  // overwritten by every look-up
    EXPECT_EQ(Found(c.name, &found_in), c.found) << c.name;
    const std::string dictionary = found_in == &global   ? "Global"
                                   : found_in == &axis   ? "axis"
                                   : found_in == &create ? "Create"
                                   : found_in            ? "other"
                                                         : "none";
    EXPECT_EQ(dictionary, c.dictionary) << c.name;
  }
}

TEST_F(ContextTest, LookupObjectOfAMissingNameNamesIt) {
  EXPECT_EQ(MessageOf([&] { Context().LookupObject("Global:nope.x"); }),
            "object with name 'Global:nope.x' not found");
}

TEST_F(ContextTest, ANamespaceIsAddedOnce) {
  const auto extra = MakeRef<TSLDictionary>();
  // "global" clashes with "Global" because names ignore case. The refused namespace must not be
  // left on the dictionary stack, so its count stays 3.
  EXPECT_EQ(MessageOf([&] { Context().AddNamespace("global", extra.Get()); }),
            "TSLDictionary.AddObject: object with name 'global' already exists");
  EXPECT_EQ(Context().DictionaryStack().GetCount(), 3);
  // A registered namespace is reached only by its prefix. It does not join the dictionary stack,
  // so plain "v" is not found while "extra:v" is.
  Context().RegisterNamespace("Extra", extra.Get());
  EXPECT_EQ(Context().DictionaryStack().GetCount(), 3);
  extra->AddObject("v", MakeRef<TSLLongint>(4).Get());
  EXPECT_EQ(Found("v"), "none");
  EXPECT_EQ(Found("extra:v"), "4 ");
}

TEST_F(ContextTest, PushBlockRunsOnlyAnIdleOrFinishedContext) {
  EXPECT_EQ(runner_.Run("[B 1 ]"), "1");
  EXPECT_EQ(Context().GetState(), csFinished);
  // A finished context runs another block on the stacks as they were left.
  EXPECT_EQ(runner_.Run("[B 2 add ]"), "3");
  runner_.Start("[B 5 wait ]");
  // The first block has been pushed but has not run yet, and that already bars another one. The
  // refusal leaves the first block in place, so it still runs as far as its wait.
  EXPECT_EQ(MessageOf([&] { runner_.Start("[B ]"); }),
            "PushBlock is only allowed in finished or idle state");
  EXPECT_EQ(runner_.RunToEnd(), "(stopped)");
  EXPECT_EQ(Context().GetState(), csWaiting);
  EXPECT_EQ(MessageOf([&] { runner_.Start("[B ]"); }),
            "PushBlock is only allowed in finished or idle state");
}

TEST_F(ContextTest, WaitContinueAndResumeCheckTheState) {
  int continued = 0;
  int resumed = 0;
  Context().SetOnContinue([&](TSLContext&) { ++continued; });
  Context().SetOnResume([&](TSLContext&) { ++resumed; });
  // The context is still idle, so none of the three calls has a wait to end.
  EXPECT_EQ(MessageOf([&] { Context().Continue(nullptr); }),
            "continue called while not in wait state");
  EXPECT_EQ(MessageOf([&] { Context().Resume(nullptr); }), "resume called while not in wait state");
  EXPECT_EQ(MessageOf([&] { Context().ResumeBreakpoint(); }),
            "resume called while not in wait state");
  Context().Wait(nullptr, 250);
  EXPECT_EQ(Context().WaitTime(), 250u);
  // A second wait is refused before it stores its time, so the first time of 250 stays in force.
  EXPECT_EQ(MessageOf([&] { Context().Wait(nullptr, 1); }), "wait called while in wait state");
  EXPECT_EQ(Context().WaitTime(), 250u);
  Context().Continue(nullptr);
  EXPECT_EQ(Context().GetState(), csContinuing);
  EXPECT_EQ(continued, 1);
  Context().SetOnContinue(nullptr);
  // The state is continuing by now, so the wait cannot be ended twice.
  EXPECT_EQ(MessageOf([&] { Context().Continue(nullptr); }),
            "continue called while not in wait state");
  EXPECT_EQ(resumed, 0);
}

TEST_F(ContextTest, ResumeContinuesAWaitThatTimedOut) {
  int resumed = 0;
  Context().SetOnResume([&](TSLContext&) { ++resumed; });
  Context().Wait(nullptr, 10);
  // Resume leads to the same state as Continue but calls the resume callback instead of the
  // continue callback.
  Context().Resume(nullptr);
  EXPECT_EQ(Context().GetState(), csContinuing);
  EXPECT_EQ(resumed, 1);
}

TEST_F(ContextTest, OnlyItsWaiterContinuesAWaitAndItsEndIsToldUnlessAContinueEndsIt) {
  std::vector<std::string> ends;
  const auto note = [&ends](TSLContext::TWaitEnd how) {
    ends.push_back(how == TSLContext::weTimedOut ? "timed out" : "abandoned");
  };
  // Only the addresses of these two objects matter. Being separate objects they differ, although
  // both hold 0.
  const int waiter = 0;
  const int other = 0;
  Context().Wait(&waiter, 10);
  Context().SetWaitEndHandler(note);
  EXPECT_TRUE(Context().IsWaitingFor(&waiter));
  EXPECT_FALSE(Context().IsWaitingFor(&other));
  EXPECT_EQ(MessageOf([&] { Context().Continue(&other); }),
            "continue called by an object the script does not wait for");
  // The handler stays silent here, so the list of ends begins with the time-out that follows.
  Context().Continue(&waiter);
  EXPECT_FALSE(Context().IsWaitingFor(&waiter));

  Context().Wait(&waiter, 10);
  // The handler is set again for each wait. Resume reports the next wait as timed out, and
  // AbandonWait reports the one after it as abandoned and finishes the context.
  Context().SetWaitEndHandler(note);
  Context().Resume(nullptr);
  Context().Wait(&waiter, 10);
  Context().SetWaitEndHandler(note);
  Context().AbandonWait();
  EXPECT_EQ(Context().GetState(), csFinished);
  Context().AbandonWait();  // nothing waits
  EXPECT_EQ(ends, (std::vector<std::string>{"timed out", "abandoned"}));

  auto going = MakeRef<TSLContextImplementation>();
  going->Wait(&waiter, 10);
  going->SetWaitEndHandler(note);
  going = nullptr;
  EXPECT_EQ(ends.back(), "abandoned");
}

TEST_F(ContextTest, StackInterfaceInsertsBelowAndPopsUsableObjects) {
  TContextStackInterface& operands = Context().OperandStack();
  operands.Push(MakeRef<TSLLongint>(1).Get());
  operands.Push(MakeRef<TSLLongint>(2).Get());
  operands.Insert(0, MakeRef<TSLLongint>(9).Get());
  EXPECT_EQ(runner_.Operands(), "1 9 2");
  // AddBottom gives 0 1 9 2. Put at depth 0 replaces the top 2 by 3, and Put at a depth equal to
  // the count adds -1 below everything.
  operands.AddBottom(MakeRef<TSLLongint>(0).Get());
  operands.Put(0, MakeRef<TSLLongint>(3).Get());
  operands.Put(operands.GetCount(), MakeRef<TSLLongint>(-1).Get());
  EXPECT_EQ(runner_.Operands(), "-1 0 1 9 3");
  // Depth 1 is the 9 just under the top, which leaves -1 0 1 3 for the two pops.
  operands.Delete(1);
  const TRef<TSLObject> popped = operands.Pop(true);
  EXPECT_EQ(As<TSLLongint>(popped.Get()).Value(), 3);
  // The stack has given up its reference, so the caller is now the only owner.
  EXPECT_EQ(popped->RefCount(), 1);
  // Pop(false) removes the 1 but returns null instead of the object.
  EXPECT_EQ(operands.Pop(false).Get(), nullptr);
  EXPECT_EQ(runner_.Operands(), "-1 0");
  operands.Clear();
  EXPECT_EQ(MessageOf([&] { operands.Peek(0); }),
            "TSLStack.ObjectAtIndex: no object to fetch at index -1");
}

TEST_F(ContextTest, TheErrorMarkIsClearedAtOnce) {
  const TRef<TSLObject> token = MakeRef<TSLIdent>("x", true);
  Context().SetErrorFlag();
  Context().SetErrorToken(token.Get());
  // The context holds a second reference to the token until ClearError gives it up. If it were
  // kept, the token would outlive the error.
  EXPECT_EQ(token->RefCount(), 2);
  Context().ClearError();
  EXPECT_FALSE(Context().ErrorFlag());
  EXPECT_EQ(Context().ErrorToken(), nullptr);
  EXPECT_EQ(token->RefCount(), 1);
}

}  // namespace
}  // namespace tav
