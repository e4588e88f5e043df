#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "script/interpreter/sl_internal_procedure.h"
#include "tests/script/scoped_script_limits.h"
#include "tests/script/script_runner.h"

namespace tav {
namespace {

// A word that fails with whatever its action throws.
class TThrowingWord final : public TSLInternalProcedure {
 public:
  explicit TThrowingWord(std::function<void()> action) : action_(std::move(action)) {}
  void Execute(TSLContext&) override { action_(); }

 private:
  std::function<void()> action_;
};

struct TRunaway {
  const char* script;   // the contents of a block
  const char* message;  // the script error it ends with
};

// Each grows one stack or value without end; the limits are those of kSmallScriptLimits.
const TRunaway kRunaways[] = {
    {"/g [B g ] def g", "execution stack overflow"},
    {"/p [P [A ] p [A ] ] def p", "execution stack overflow"},
    {"/ping [P [A ] pong [A ] ] def /pong [P [A ] ping [A ] ] def ping",
     "execution stack overflow"},
    {"[B 1 ] loop", "operand stack overflow"},
    {"1 [B dup ] loop", "operand stack overflow"},
    {"1 1 100000 [B ] for", "operand stack overflow"},
    {"[B [D ] begin ] loop", "dictionary stack overflow"},
    {"'x' [B dup add ] loop", "out of memory"},
    {"'' 1000000000 'x' pad", "out of memory"},
    {"/a [A 1 ] def [B a a count a putsubarr pop ] loop", "out of memory"},
    {"/d [D ] def 0 [B 1 add dup d exch dup cvs cvn exch put ] loop", "out of memory"},
};

class RunawayTest : public testing::Test {
 protected:
  std::string Run(const std::string& script) { return runner_.Run("[B " + script + " ]"); }
  int32_t Operands() { return runner_.Context().OperandStack().GetCount(); }
  int32_t Tokenizers() { return runner_.Context().ExecutionStack().GetCount(); }
  int32_t Dictionaries() { return runner_.Context().DictionaryStack().GetCount(); }
  // Makes name a word of Global that throws what action throws.
  void DefineThrowing(const std::string& name, std::function<void()> action) {
    runner_.Global().AddObject(name, MakeRef<TThrowingWord>(std::move(action)).Get());
  }

  test::TScopedScriptLimits limits_{test::kSmallScriptLimits};
  test::TScriptRunner runner_;
};

TEST_F(RunawayTest, ARunawayEndsWithAScriptErrorWithinTheLimits) {
  for (const TRunaway& runaway : kRunaways) {
    test::TScriptRunner runner;
    EXPECT_EQ(runner.Run(std::string("[B ") + runaway.script + " ]"),
              std::string("error: ") + runaway.message)
        << runaway.script;
    TSLContextImplementation& context = runner.Context();
    EXPECT_LE(context.OperandStack().GetCount(), test::kSmallScriptLimits.operand_stack);
    EXPECT_LE(context.ExecutionStack().GetCount(), test::kSmallScriptLimits.execution_stack);
    EXPECT_LE(context.DictionaryStack().GetCount(), test::kSmallScriptLimits.dictionary_stack);
  }
}

TEST_F(RunawayTest, TryexceptCatchesARunawayWithTheStacksAsTheProtectedBlockFoundThem) {
  for (const TRunaway& runaway : kRunaways) {
    test::TScriptRunner runner;
    EXPECT_EQ(runner.Run(std::string("[B 'below' [B ") + runaway.script +
                         " ] [B /Msg get ] tryexcept 'after' ]"),
              std::string("'below' '") + runaway.message + "' 'after'")
        << runaway.script;
    EXPECT_EQ(runner.Context().DictionaryStack().GetCount(), 3) << runaway.script;
  }
}

TEST_F(RunawayTest, AnArrayOfABillionEntriesIsRefusedBeforeAnyIsMade) {
  // "carr" takes its elements from the operand stack, which holds far fewer.
  EXPECT_EQ(Run("1000000000 carr"),
            "error: TSLStack.ObjectAtIndex: no object to fetch at index -1000000000");
}

TEST_F(RunawayTest, AStackHoldsExactlyItsMaximum) {
  // 999 values and their count fill the stack; one value more does not fit.
  EXPECT_EQ(Run("1 1 999 [B ] for 999 carr count"), "999");
  EXPECT_EQ(Run("pop 1 1 1000 [B ] for 1000 carr count"), "error: operand stack overflow");
  EXPECT_EQ(Operands(), 1000);
}

TEST_F(RunawayTest, AFailingWordOnAFullStackStillReachesItsHandler) {
  // The word fails with the operand stack full: its error is raised without scheduling
  // "raisese", which would need room for the message.
  EXPECT_EQ(Run("[B 1 1 999 [B ] for 'a' cvi ] [B /Msg get ] tryexcept"),
            "'@'a@' is not a valid integer value'");
  EXPECT_EQ(Run("pop 1 1 999 [B ] for 'a' cvi"), "error: 'a' is not a valid integer value");
}

TEST_F(RunawayTest, TheContextRunsAgainAfterAHandledRunaway) {
  EXPECT_EQ(Run("[B [B 1 ] loop ] [B pop ] tryexcept [B [B 1 ] loop ] [B /Msg get ] tryexcept"),
            "'operand stack overflow'");
  EXPECT_EQ(Tokenizers(), 0);
  EXPECT_EQ(Run("pop 1 2 add"), "3");
}

TEST_F(RunawayTest, ARunawayCaughtOverAndOverStillEndsTheSlice) {
  // A clock that moves on a millisecond at each reading; each runaway fails within far fewer
  // steps than the interpreter takes between two readings.
  int64_t readings = 0;
  runner_.Interpreter().SetClock([&] { return readings++; });
  for (const char* runaway : {"[B 1 ] loop", "/g [B g ] def g", "[B [D ] begin ] loop"}) {
    runner_.Start(std::string("[B [B [B ") + runaway + " ] [B pop ] tryexcept ] loop ]");
    readings = 0;
    EXPECT_FALSE(runner_.Interpreter().Run(runner_.Context())) << runaway;
    EXPECT_EQ(runner_.Context().GetState(), csTimeSliceOver) << runaway;
    EXPECT_EQ(readings, 1 + TSLInterpreter::kDefaultTimeSliceMs) << runaway;
    runner_.Context().CutBackToStart();
  }
}

TEST_F(RunawayTest, MemoryThatRunsOutInAWordIsTheScriptErrorOutOfMemory) {
  DefineThrowing("exhaust", [] { throw std::bad_alloc(); });
  DefineThrowing("overlong", [] { throw std::length_error("basic_string::_M_create"); });
  EXPECT_EQ(Run("1 [B 2 exhaust ] [B /Msg get ] tryexcept [B overlong ] [B /Msg get ] tryexcept"),
            "1 'out of memory' 'out of memory'");
  EXPECT_EQ(Run("exhaust"), "error: out of memory");
}

TEST_F(RunawayTest, AnExceptionOfAnyKindFromAWordIsAScriptError) {
  DefineThrowing("odd", [] { throw 42; });
  DefineThrowing("standard", [] { throw std::out_of_range("index out of range"); });
  EXPECT_EQ(Run("[B odd ] [B /Msg get ] tryexcept [B standard ] [B /Msg get ] tryexcept"),
            "'unknown failure' 'index out of range'");
  EXPECT_EQ(Run("odd"), "error: unknown failure");
}

TEST_F(RunawayTest, NestingDeeperThanNativeWalksAllowEndsInScriptErrorsAndIsFreed) {
  runner_.Define("nest", "[B [A ] 1 1 20000 [B pop 1 carr ] for ]");
  EXPECT_EQ(Run("[B nest dup ] [B /Msg get ] tryexcept"),
            "'TSLArray.CopyObject: composites nested deeper than 10000 levels'");
  EXPECT_EQ(Run("pop [B nest /x exch def x x eq ] [B /Msg get ] tryexcept"),
            "'TSLArray.IsEqual: composites nested deeper than 10000 levels'");
  // Far deeper still, and dropped: it is freed without a native call per level.
  EXPECT_EQ(Run("pop [A ] 1 1 200000 [B pop 1 carr ] for pop 'freed'"), "'freed'");
}

}  // namespace
}  // namespace tav
