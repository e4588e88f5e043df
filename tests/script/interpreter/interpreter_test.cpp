/*
 * Runs small scripts through the interpreter and compares the operands they leave, or the error
 * they end with, with fixed texts. Run carries a started script on until it finishes, waits, halts
 * at a breakpoint or uses up its time slice, and StepInto and StepOver move it by single tokens.
 * Both kinds of call return true once the script has finished. A token is fetched before it is
 * run, and several tests depend on that gap: a fetched token survives changes to its block, and a
 * failure while fetching escapes the script's handlers. Other tests cover control words,
 * exceptions, error positions and waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/exception.h"
#include "script/text/dbg_info.h"
#include "script/values/sl_boolean.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "tests/script/idle_script_task.h"
#include "tests/script/script_runner.h"
#include "tests/script/script_text_support.h"
#include "tests/script/word_cases.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::ExpectWordCases;
using test::MessageOf;

class InterpreterTest : public testing::Test {
 protected:
  // The block added here encloses the whole text, so exitblock has a block to leave in each script
  // run this way.
  std::string Run(const std::string& script) { return runner_.Run("[B " + script + " ]"); }
  TSLContextImplementation& Context() { return runner_.Context(); }
  TSLInterpreter& Interpreter() { return runner_.Interpreter(); }
  // A context with no procedure running has three dictionaries, so a 3 after a run means that no
  // procedure locals were left behind.
  int32_t Dictionaries() { return Context().DictionaryStack().GetCount(); }

  test::TScriptRunner runner_;
};

// Each step runs the token fetched by the one before it and then fetches the next. The fourth step
// runs 3, finds no further token, and so returns true with the context finished and its execution
// stack empty.
TEST_F(InterpreterTest, TheFirstStepOnlyFetchesAndEachFurtherStepRunsOneToken) {
  runner_.Start("[B 1 2 3 ]");
  EXPECT_FALSE(Interpreter().StepInto(Context()));
  EXPECT_EQ(runner_.Operands(), "");
  EXPECT_FALSE(Interpreter().StepInto(Context()));
  EXPECT_EQ(runner_.Operands(), "1");
  EXPECT_FALSE(Interpreter().StepInto(Context()));
  EXPECT_EQ(runner_.Operands(), "1 2");
  EXPECT_TRUE(Interpreter().StepInto(Context()));
  EXPECT_EQ(runner_.Operands(), "1 2 3");
  EXPECT_EQ(Context().GetState(), csFinished);
  EXPECT_EQ(Context().ExecutionStack().GetCount(), 0);
}

TEST_F(InterpreterTest, ATokenFetchedBeforeAPauseRunsEvenWhenItsBlockChangesMeanwhile) {
  const TRef<TSLBlock> block = runner_.Start("[B 'first' ]");
  EXPECT_FALSE(Interpreter().StepInto(Context()));
  // The string was fetched by the first step and is held apart from the block, so replacing it
  // there has no effect on what runs next.
  block->SetObjAtIndex(0, MakeRef<TSLLongint>(2).Get());
  EXPECT_TRUE(Interpreter().StepInto(Context()));
  EXPECT_EQ(runner_.Operands(), "'first'");
}

TEST_F(InterpreterTest, AWordMayReplaceItselfWhileItRuns) {
  // "put" overwrites its own token, the last reference to it, in the running block.
  runner_.Define("p", "[B currentdict /p get 5 'x' put ]");
  EXPECT_EQ(Run("p currentdict /p get"), "[B currentdict /p get 5 'x' 'x' ]");
}

TEST_F(InterpreterTest, ContextsThatCannotRunAreRefused) {
  EXPECT_EQ(MessageOf([&] { Interpreter().Run(Context()); }), "interpreter called in idle state");
  runner_.Start("[B 10 wait ]");
  // False means that the script has not finished. Here it stopped in a wait, and it cannot be run
  // or stepped until the wait is ended.
  EXPECT_FALSE(Interpreter().Run(Context()));
  EXPECT_EQ(Context().GetState(), csWaiting);
  EXPECT_EQ(MessageOf([&] { Interpreter().StepOver(Context()); }),
            "interpreter called in wait state");
  Context().Continue(Context().LookupObject("wait"));  // the word waits for itself
  EXPECT_TRUE(Interpreter().Run(Context()));
  EXPECT_EQ(MessageOf([&] { Interpreter().StepInto(Context()); }),
            "interpreter called in finished state");
}

TEST_F(InterpreterTest, NamesPushTheirValuesAndRunTheirCode) {
  // A block written in the script is pushed as a value, but one found through an executable name
  // is run. That is why "code" gives 1 while "[B 1 ]" stays a block. A name with a slash is pushed
  // without being looked up.
  ExpectWordCases(
      {
          {"n n add", "10"},
          {"code", "1"},  // a literal block, run through its name
          {"[B 1 ]", "[B 1 ]"},
          {"swap", "error: TSLStack.ObjectAtIndex: no object to fetch at index -1"},
          {"1 2 swap", "2 1"},
          {"nothing", "error: object with name 'nothing' not found"},
          {"/nothing", "/nothing"},
      },
      {{"n", "5"}, {"code", "[B 1 ]"}, {"swap", "[P [A /a /b ] [A /b /a ] ]"}});
}

TEST_F(InterpreterTest, ProceduresBindParametersAndReturnNamedResults) {
  // The first array names the parameters and the last one the results. Parameters take the topmost
  // operands, so the 0 below them stays. Results are read from the procedure's own dictionary, so
  // an unknown name such as r fails, and a and A clash because names ignore case.
  ExpectWordCases({
      // a takes 1 and b 2; what the body leaves above the arguments is dropped.
      {"0 1 2 [P [A /a /b ] 99 98 [A /b /a /b ] ] exec", "0 2 1 2"},
      {"[P [A ] [A ] ] exec", ""},
      {"1 [P [A /a /b ] [A ] ] exec",
       "error: TSLStack.ObjectAtIndex: no object to fetch at index -1"},
      {"1 [P [A /a ] [A /r ] ] exec", "error: TSLDictionary error: no object named r"},
      {"1 2 [P [A /a /A ] [A ] ] exec",
       "error: TSLDictionary.AddObject: object with name 'a' already exists"},
      {"[P 1 [A ] ] exec",
       "error: TSLProcTokenizer.Init: Invalid Procedure(first object is not of type TSLArray)"},
      {"[P [A ] 1 ] exec",
       "error: TSLProcTokenizer.Init: Invalid Procedure(last object is not of type TSLArray)"},
      {"[P ] exec",
       "error: TSLProcTokenizer.Init: Invalid Procedure(first object is not of type TSLArray)"},
      // One array is both the parameters and the results.
      {"7 [P [A /x ] ] exec", "7"},
  });
}

TEST_F(InterpreterTest, ProcedureLocalsLiveOnlyWhileItRuns) {
  // The first procedure returns its 5 and the second takes 6 and returns nothing. The last x then
  // finds neither local, which shows that both dictionaries were removed.
  EXPECT_EQ(Run("5 [P [A /x ] [A /x ] ] exec 6 [P [A /x ] [A ] ] exec x"),
            "error: object with name 'x' not found");
  EXPECT_EQ(runner_.Operands(), "5");
  EXPECT_EQ(Dictionaries(), 3);
}

TEST_F(InterpreterTest, ConditionsAndCases) {
  // In a case list, labels and blocks alternate, and the block after the first equal label runs.
  // Strings compare with regard to case, so 'B' does not match 'b'. A label may be a name, literal
  // or not, whose value is looked up, so "two" matches 2. A matching label with no block after it
  // leads to the default, while a label of another type than the operand is an error.
  ExpectWordCases(
      {
          {"#1 [B 1 ] if", "1"},
          {"#0 [B 1 ] if", ""},
          {"1 [B 1 ] if", "error: Invalid class typecast"},
          {"#1 [A 1 ] if", "error: Invalid class typecast"},
          {"#1 [B 1 ] [B 2 ] ifelse", "1"},
          {"#0 [B 1 ] [B 2 ] ifelse", "2"},
          {"2 [B 1 [B 'one' ] 2 [B 'two' ] ] [B 'other' ] case", "'two'"},
          {"5 [B 1 [B 'one' ] ] [B 'other' ] case", "'other'"},
          {"'b' [B 'a' [B 1 ] 'b' [B 2 ] ] [B 0 ] case", "2"},
          {"'B' [B 'a' [B 1 ] 'b' [B 2 ] ] [B 0 ] case", "0"},
          {"2 [B /two [B 'two' ] ] [B 0 ] case", "'two'"},
          {"2 [B two [B 'two' ] ] [B 0 ] case", "'two'"},
          {"3 [B 3 ] [B 'odd' ] case", "'odd'"},
          {"3 [B 'a' [B 1 ] ] [B 0 ] case", "error: Invalid class typecast"},
          {"1.5 [B ] [B ] case",
           "error: Procedure 'TSLCaseProcedure' doesn't work on object with class TSLDouble"},
      },
      {{"two", "2"}});
}

TEST_F(InterpreterTest, Loops) {
  // The loop pushes its counter before each pass, so with 0 below it "1 1 4 [B add ] for" sums 1
  // to 4 into 10. A repeat count of -1 goes on until exitloop, whereas -5 runs no pass at all.
  // 4294967298 is 2 to the power 32 plus 2, so its low half gives two passes. An empty body ends
  // the loop at once, even for loop and repeat -1, which would otherwise never stop.
  ExpectWordCases({
      {"1 1 3 [B ] for", "1 2 3"},
      {"3 -1 1 [B ] for", "3 2 1"},
      {"1 1 0 [B ] for", ""},
      {"0 1 1 4 [B add ] for", "10"},
      {"0.0 0.5 1.0 [B ] for", "0.0 0.5 1.0"},
      {"1.9 1.5 3 [B ] for", "1 2 3"},  // truncated toward 0
      {"1 1 2.0 [B ] for", "error: Invalid class typecast"},
      {"'a' 1 3 [B ] for", "error: Invalid class typecast"},
      {"1 1 3 [A 10 mul ] for", "10 20 30"},
      // An increment of 0 never ends by itself.
      {"0 1 0 5 [B pop 1 add dup 3 ge [B exitloop ] if ] for", "3"},
      {"[D /a 1 /b 2 ] [B ] forall", "/a /b"},
      {"[A 1 'x' ] [B ] forall", "1 'x'"},
      {"[A 1 2 add ] [B ] forall", "3"},
      {"[A 1 @0 2 ] [B 10 ] forall", "1 10 2 10"},
      {"[A ] [B 1 ] forall", ""},
      {"3 [B 1 ] repeat", "1 1 1"},
      {"0 [B 1 ] repeat", ""},
      {"-5 [B 1 ] repeat", ""},
      {"4294967298 [B 1 ] repeat", "1 1"},  // the low 32 bits of the count
      {"0 -1 [B 1 add dup 4 eq [B exitloop ] if ] repeat", "4"},
      {"0 [B 1 add dup 5 eq [B exitloop ] if ] loop", "5"},
      {"-1 [B ] repeat 1", "1"},
      {"[B ] loop 1", "1"},
  });
}

TEST_F(InterpreterTest, ForallReadsTheCountAfreshEveryPass) {
  runner_.Define("list", "[A 1 2 3 ]");
  // The first pass pushes 1, sees three elements and deletes index 2. The second pushes 2, and the
  // count of 2 then ends the loop. A count saved at the start would lead to a third pass beyond
  // the end of the array.
  EXPECT_EQ(Run("list [B list count 3 eq [B list 2 del ] if ] forall"), "1 2");
}

TEST_F(InterpreterTest, ExecRunsNamesBlocksAndProcedures) {
  // A literal name is run as if it had been written without its slash. A number cannot be run, so
  // it is refused with its class named.
  ExpectWordCases({
      {"1 2 /add exec", "3"},
      {"1 2 /add exec 4", "3 4"},
      {"[B 1 ] exec", "1"},
      {"1 2 [P [A /a /b ] [A /b /a ] ] exec", "2 1"},
      {"5 exec",
       "error: Procedure 'TSLExecProcedure' doesn't work on object with class TSLLongint"},
  });
}

TEST_F(InterpreterTest, ExitWordsLeaveTheInnermostBlockLoopOrProcedure) {
  // The log shows how far each procedure came: 'a' is added before exitproc and 'b' never is. In q
  // the exit also leaves the surrounding repeat, so a single 'a' is logged instead of three.
  ExpectWordCases(
      {
          {"1 exitblock 2", "1"},
          {"#1 [B 1 exitblock 2 ] if 3", "1 3"},
          {"3 [B 1 exitloop 2 ] repeat 4", "1 4"},
          {"3 [B #1 [B 1 exitloop ] if 2 ] repeat 4", "1 4"},
          {"7 p log", "7 [A 'a' ]"},
          {"7 q log", "7 [A 'a' ]"},
          {"exitloop", "error: exitloop called without enclosing loop"},
          {"exitproc", "error: exitproc called without enclosing procedure"},
          // Leaving the handler too, so that nothing catches the failure.
          {"[B exitloop ] [B /Msg get ] tryexcept",
           "error: exitloop called without enclosing loop"},
      },
      {{"log", "[A ]"},
       {"p", "[P [A /x ] log 'a' add exitproc log 'b' add [A /x ] ]"},
       {"q", "[P [A /x ] 3 [B log 'a' add exitproc ] repeat [A /x ] ]"}});
  test::TScriptRunner runner;
  // The procedure is pushed directly, without the block that Run would put around it, so exitblock
  // finds nothing to leave.
  runner.Context().PushBlock(&As<TSLBlock>(test::DecodeText("[P [A ] exitblock [A ] ]").Get()));
  EXPECT_EQ(runner.RunToEnd(), "error: exitblock called without enclosing block");
}

TEST_F(InterpreterTest, LeavingAProcedureThroughALoopOrBlockDropsItsLocals) {
  runner_.Define("leave_loop", "[P [A /x ] exitloop [A ] ]");
  runner_.Define("leave_block", "[P [A /x ] exitblock [A ] ]");
  // Each loop or block is left from inside a procedure, whose dictionary has to go with it. If
  // those of leave_loop and leave_block stayed, x would still be found and the stack would be
  // deeper than 3.
  EXPECT_EQ(Run("3 [B 5 leave_loop ] repeat 1 [B 6 leave_block ] repeat x"),
            "error: object with name 'x' not found");
  EXPECT_EQ(Dictionaries(), 3);
}

TEST_F(InterpreterTest, ExceptionsReachTheirHandlersWithTheStacksCutBack) {
  // The handler starts with the operands as they were before the guarded block, plus the
  // exception. In the first case 1 and 2 are dropped, the 5 stays, and /Msg get reads the message.
  // A raised string reaches the handler as it is, while raisese and built-in failures deliver a
  // dictionary with a Msg entry. tryfinally runs its second block and then passes the exception
  // on.
  ExpectWordCases(
      {
          {"5 [B 1 2 1 0 idiv ] [B /Msg get ] tryexcept", "5 'Division by zero'"},
          {"[B 1 ] [B 2 ] tryexcept", "1"},
          {"[B 1 ] [B 2 ] tryfinally", "1 2"},
          {"[B 'boom' raise ] [B ] tryexcept", "'boom'"},
          {"[B [D /Msg 5 ] raise ] [B /Msg get ] tryexcept", "5"},
          {"[B [B 'boom' raise ] [B log 'final' add ] tryfinally ] [B ] tryexcept log",
           "'boom' [A 'final' ]"},
          {"[B 'boom' raise ] [B log 'final' add ] tryfinally", "error: boom"},
          {"[B [B 'boom' raise ] [B 'inner' raise ] tryexcept ] [B ] tryexcept", "'inner'"},
          {"[D /a 1 ] raise", "error: exception object is not a dictionary"},
          {"5 raise", "error: exception object is not a dictionary"},
          {"[D /Msg 5 ] raise", "error: Invalid class typecast"},
          {"'oops' raisese", "error: oops"},
          {"[B 'oops' raisese ] [B /Msg get ] tryexcept", "'oops'"},
          {"[B 1 ] 2 tryexcept", "error: Invalid class typecast"},
      },
      {{"log", "[A ]"}});
}

TEST_F(InterpreterTest, HandlersCutTheDictionaryStackBack) {
  runner_.Define("fail", "[P [A /x ] 1 0 idiv [A ] ]");
  // The failure happens inside the procedure, so its dictionary has to be removed before the
  // handler runs. The handler pops the exception and nothing else is left.
  EXPECT_EQ(Run("[B 1 fail ] [B pop ] tryexcept"), "");
  EXPECT_EQ(Dictionaries(), 3);
}

TEST_F(InterpreterTest, EveryFailureOfARunCanBeHandled) {
  // Three failures in one run show that a handled one leaves nothing behind that would hinder the
  // next. The error mark must be cleared too, or a finished script would still look failed.
  EXPECT_EQ(Run("[B 1 0 idiv ] [B /Msg get ] tryexcept [B 2 0 idiv ] [B /Msg get ] tryexcept "
                "[B 'xy' ord ] [B /Msg get ] tryexcept"),
            "'Division by zero' 'Division by zero' 'operand must be of type char (string with "
            "length 1)'");
  EXPECT_FALSE(Context().ErrorFlag());
  EXPECT_EQ(Context().ErrorToken(), nullptr);
}

TEST_F(InterpreterTest, FailuresInTheFetchEndTheRunEvenInsideAHandler) {
  // Looking up a name and binding the parameters of a procedure belong to preparing the next
  // token, which happens outside the reach of tryexcept. A failure there ends the run although a
  // handler stands around it.
  ExpectWordCases({
      {"[B nothing ] [B 'caught' ] tryexcept", "error: object with name 'nothing' not found"},
      {"[B [P [A /x ] [A ] ] exec ] [B 'caught' ] tryexcept",
       "error: TSLStack.ObjectAtIndex: no object to fetch at index -1"},
      // Nothing to raise is a failure of "raise" itself.
      {"[B raise ] [B 'caught' ] tryexcept",
       "error: TSLStack.ObjectAtIndex: no object to fetch at index -1"},
  });
}

TEST_F(InterpreterTest, AnUnhandledFailureKeepsThePositionOfTheWordThatFailed) {
  const struct {
    const char* script;
    const char* word;
    int32_t line;
  } cases[] = {
      {"[B 1\r0\ridiv ]", "idiv", 3},
      {"[B\r'ab' ord ]", "ord", 2},
      {"[B\r\r'x' raise ]", "raise", 3},
      {"[B [B 'x' raise ]\r[B 'y' ] tryfinally ]", "raise", 1},
      {"[B #1 [B 1 0 idiv ] if\r]", "idiv", 1},
      // Words that drop the tokenizers they stand in before they fail.
      {"[B 1\r\rexitloop ]", "exitloop", 3},
      {"[B\r[B exitproc ] exec ]", "exitproc", 2},
  };
  for (const auto& c : cases) {
    // A fresh runner for each case keeps the error mark and operands of one script away from the
    // next.
    test::TScriptRunner runner;
    runner.Start(c.script);
    EXPECT_NE(runner.RunToEnd().find("error: "), std::string::npos) << c.script;
    EXPECT_TRUE(runner.Context().ErrorFlag()) << c.script;
    const TSLObject* token = runner.Context().ErrorToken();
    // The name is read through a static cast further down, so the class has to be confirmed first.
    ASSERT_TRUE(Is<TSLIdent>(token)) << c.script;
    EXPECT_EQ(static_cast<const TSLIdent*>(token)->Name(), c.word);
    ASSERT_NE(token->DebugInfo(), nullptr);
    EXPECT_EQ(token->DebugInfo()->GetTokLine(), c.line) << c.script;
  }
}

// Runs the started script one step at a time to its end; an error that ends the run is given as
// "error: " and its message.
std::string StepToEnd(test::TScriptRunner& runner) {
  // StepInto returns true after the last token, so the loop needs no body. An error leaves it as
  // an exception, and the context keeps the token at which it arose.
  try {
    while (!runner.Interpreter().StepInto(runner.Context())) {
    }
  } catch (const Exception& error) {
    return "error: " + error.Message();
  }
  return runner.Operands();
}

// A plain run pushes values and runs words with kept look-ups on its way to the next token it
// prepares; a failure names the line of its own token whichever way the token was taken, and so
// does a run one step at a time.
TEST_F(InterpreterTest, AFailureNamesTheLineOfTheTokenItAroseAtOnEveryPathOfTheRunLoop) {
  const char* const kNotFound = "error: object with name 'nosuchword' not found";
  const char* const kDivision = "error: Division by zero";
  const char* const kNoOperand = "error: TSLStack.ObjectAtIndex: no object to fetch at index -1";
  // The counter of "2 -1 0 [B 1 exch idiv pop ] for" takes the values 2, 1 and 0, so the division
  // fails only in the third pass. In the case with undef, x is found in the first pass and is gone
  // in the second. Failures in binding parameters or reading results are reported at the word that
  // called the procedure, not at the procedure's own text.
  const struct {
    const char* path;
    const char* script;
    const char* error;
    const char* word;  // the token the failure is reported at
    int32_t line;
  } cases[] = {
      {"after values pushed on the way", "[B 'a' 'b'\n\nnosuchword ]", kNotFound, "nosuchword", 3},
      {"a word after values pushed on the way", "[B 1 1 idiv\n1\n0 idiv ]", kDivision, "idiv", 3},
      {"after kept words", "[B 1 pop 2 pop\n'x' pop nosuchword ]", kNotFound, "nosuchword", 2},
      {"a kept word", "[B 1 1 idiv 1\n0 idiv ]", kDivision, "idiv", 2},
      {"a kept word in a later pass", "[B 2 -1 0 [B 1\nexch idiv pop ] for ]", kDivision, "idiv",
       2},
      {"after names looked up afresh", "[B 1 dup\nnosuchword ]", kNotFound, "nosuchword", 2},
      {"a name looked up afresh", "[B 1 dup 0\nidiv ]", kDivision, "idiv", 2},
      {"a name no longer found in a later pass",
       "[B /x 1 def 1 1 2 [B pop\nx pop currentdict /x undef ] for ]",
       "error: object with name 'x' not found", "x", 2},
      {"the first word of the script", "[B nosuchword ]", kNotFound, "nosuchword", 1},
      {"the first word of the script on its own line", "[B\n\nidiv ]", kNoOperand, "idiv", 3},
      {"the first word of a called block", "[B /b [B\nnosuchword ] def b ]", kNotFound,
       "nosuchword", 2},
      {"a word of a called block", "[B /b [B 1\n0 idiv ] def b ]", kDivision, "idiv", 2},
      {"a name in a procedure", "[B /p [P [A ] 1\nnosuchword [A ] ] def p ]", kNotFound,
       "nosuchword", 2},
      {"a word in a procedure", "[B /p [P [A /x ] x\n0 idiv [A ] ] def 1 p ]", kDivision, "idiv",
       2},
      {"a procedure's parameters", "[B /p [P [A /x ] [A ] ] def\n\np ]", kNoOperand, "p", 3},
      {"a procedure's results", "[B /p [P [A ] 1 2 [A /r ] ] def\np ]",
       "error: TSLDictionary error: no object named r", "p", 2},
      {"after empty lines", "[B 'a' log\n\n\n  nosuchword 'b' log ]", kNotFound, "nosuchword",
       4},
      {"a word after empty lines", "[B 'a' log\n\n\n  1 0 idiv 'b' log ]", kDivision, "idiv", 4},
  };
  for (const auto& c : cases) {
    // Both ways of running must report the same error, word and line, so a shortcut taken by a
    // plain run cannot change what is reported.
    for (const bool by_steps : {false, true}) {
      SCOPED_TRACE(std::string(c.path) + (by_steps ? ", by steps" : ", run"));
      test::TScriptRunner runner;
      // The word log is given the action of pop, so it merely drops its operand in these scripts.
      runner.System().AddObject("log", runner.System().GetObjWithName("pop"));
      runner.Start(c.script);
      EXPECT_EQ(by_steps ? StepToEnd(runner) : runner.RunToEnd(), c.error);
      const TSLObject* token = runner.Context().ErrorToken();
      ASSERT_TRUE(Is<TSLIdent>(token));
      EXPECT_EQ(static_cast<const TSLIdent*>(token)->Name(), c.word);
      ASSERT_NE(token->DebugInfo(), nullptr);
      EXPECT_EQ(token->DebugInfo()->GetTokLine(), c.line);
    }
  }
}

TEST_F(InterpreterTest, ALongRunYieldsAfterItsSliceAndGoesOnWhereItStopped) {
  EXPECT_EQ(Interpreter().TimeSliceMs(), 10);
  // A clock that moves on a millisecond at each reading, whatever the speed of the machine.
  int64_t readings = 0;
  // The first reading gives 0 and the slice of 10 ms is over when a reading gives 10. That makes
  // 11 readings, which the count below expects.
  Interpreter().SetClock([&] { return readings++; });
  runner_.Define("stop", "#0");
  // The loop would never end by itself. It adds 1 to the counter in each pass and leaves only when
  // the global "stop" has become true.
  runner_.Start("[B 0 [B 1 add stop [B exitloop ] if ] loop ]");
  EXPECT_FALSE(Interpreter().Run(Context()));
  // Read at the start, then every kStepsPerClockRead steps until the slice was over.
  EXPECT_EQ(readings, 1 + TSLInterpreter::kDefaultTimeSliceMs);
  EXPECT_EQ(Context().GetState(), csTimeSliceOver);
  // The counter is the deepest operand; the loop body may have left more above it.
  const auto counter = [&] {
    TContextStackInterface& operands = Context().OperandStack();
    return As<TSLLongint>(operands.Peek(operands.GetCount() - 1)).Value();
  };
  const int64_t first = counter();
  EXPECT_GT(first, 0);
  // The second slice must carry on with the counter from the first, so its value has to be larger
  // than before.
  EXPECT_FALSE(Interpreter().Run(Context()));
  const int64_t second = counter();
  EXPECT_GT(second, first);
  // The value object is changed in place while the script is paused, and the script sees it at its
  // next look-up of "stop".
  As<TSLBoolean>(runner_.Global().GetObjWithName("stop")).SetValue(true);
  EXPECT_TRUE(Interpreter().Run(Context()));
  EXPECT_EQ(Context().OperandStack().GetCount(), 1);
  // The pause may have come after the last addition, so the counter need not have grown again.
  EXPECT_GE(counter(), second);
}

TEST_F(InterpreterTest, ALoopOverManySlicesComputesWhatOneRunWould) {
  // With no time in a slice, the run is interrupted again and again. The sum of 1 to 2000 is 2000
  // * 2001 / 2 = 2001000, and a token lost or run twice at a pause would change it.
  Interpreter().SetTimeSliceMs(0);  // every slice as short as it can be
  runner_.Start("[B 0 1 1 2000 [B add ] for ]");
  int slices = 1;
  while (!Interpreter().Run(Context())) {
    EXPECT_EQ(Context().GetState(), csTimeSliceOver);
    ++slices;
  }
  EXPECT_EQ(runner_.Operands(), "2001000");
  EXPECT_GT(slices, 10);
}

TEST_F(InterpreterTest, StepOverRunsACallWholeAndStepIntoEntersIt) {
  runner_.Define("three", "[B 1 2 3 ]");
  runner_.Start("[B three 4 ]");
  // This step only fetches "three". The StepOver after it runs the whole block behind the name
  // before it returns.
  EXPECT_FALSE(Interpreter().StepInto(Context()));
  EXPECT_FALSE(Interpreter().StepOver(Context()));
  EXPECT_EQ(runner_.Operands(), "1 2 3");
  EXPECT_TRUE(Interpreter().StepOver(Context()));
  EXPECT_EQ(runner_.Operands(), "1 2 3 4");

  test::TScriptRunner stepping;
  stepping.Define("three", "[B 1 2 3 ]");
  stepping.Start("[B three 4 ]");
  EXPECT_FALSE(stepping.Interpreter().StepInto(stepping.Context()));
  // Entering the block takes a step of its own and pushes nothing. The 1 appears only with the
  // step after it.
  EXPECT_FALSE(stepping.Interpreter().StepInto(stepping.Context()));
  EXPECT_EQ(stepping.Operands(), "");
  EXPECT_FALSE(stepping.Interpreter().StepInto(stepping.Context()));
  EXPECT_EQ(stepping.Operands(), "1");
}

TEST_F(InterpreterTest, StepOverOfAProcedureReturnsAfterItsResults) {
  runner_.Define("swap", "[P [A /a /b ] [A /b /a ] ]");
  runner_.Start("[B 1 2 swap ]");
  // Three steps fetch the first token and push 1 and 2, which leaves "swap" as the token to run
  // next. Stepping over it must include handing back the results, so 2 1 is already there on
  // return.
  Interpreter().StepInto(Context());
  Interpreter().StepInto(Context());
  Interpreter().StepInto(Context());
  EXPECT_EQ(runner_.Operands(), "1 2");
  EXPECT_TRUE(Interpreter().StepOver(Context()));
  EXPECT_EQ(runner_.Operands(), "2 1");
}

TEST_F(InterpreterTest, ABreakpointHaltsBeforeItsNameRuns) {
  std::vector<std::string> traced;
  Interpreter().SetTraceHook([&](TSLContextImplementation&, TSLObject* token) {
    traced.push_back(token ? test::EncodeText(token) : "none");
  });
  const TRef<TSLBlock> script = runner_.Start("[B 1 2 add 3 ]");
  Context().SetDebugMode(true);
  // Index 2 is the word add. The breakpoint sits in the debug information of the token itself, not
  // in the interpreter.
  script->GetObjAtIndex(2)->DebugInfo()->SetBreakpoint(true);
  EXPECT_FALSE(Interpreter().Run(Context()));
  EXPECT_EQ(Context().GetState(), csBreakpoint);
  EXPECT_EQ(runner_.Operands(), "1 2");
  // The hook is called with the token that is about to run, so the trace shows add while its
  // operands still lie on the stack.
  EXPECT_EQ(traced, std::vector<std::string>{"add "});
  EXPECT_FALSE(Interpreter().Run(Context()));  // nothing runs until it is resumed
  EXPECT_EQ(runner_.Operands(), "1 2");
  // The halted word runs after this without stopping at its breakpoint again, and the script
  // reaches its end.
  Context().ResumeBreakpoint();
  EXPECT_TRUE(Interpreter().Run(Context()));
  EXPECT_EQ(runner_.Operands(), "3 3");
}

TEST_F(InterpreterTest, BreakpointsNeedAHookAndAContextInDebugMode) {
  int traced = 0;
  // The first pass has debug mode but no hook, and the second has the hook but no debug mode.
  // Neither may halt, so both scripts run through and each leaves a 3.
  for (const bool hooked : {false, true}) {
    if (hooked) Interpreter().SetTraceHook([&](TSLContextImplementation&, TSLObject*) { ++traced; });
    const TRef<TSLBlock> script = runner_.Start("[B 1 2 add ]");
    Context().SetDebugMode(!hooked);
    script->GetObjAtIndex(2)->DebugInfo()->SetBreakpoint(true);
    EXPECT_TRUE(Interpreter().Run(Context()));
  }
  EXPECT_EQ(runner_.Operands(), "3 3");
  EXPECT_EQ(traced, 0);
}

TEST_F(InterpreterTest, SingleStepsTraceTheNextToken) {
  std::vector<std::string> traced;
  Interpreter().SetTraceHook([&](TSLContextImplementation&, TSLObject* token) {
    traced.push_back(token ? test::EncodeText(token) : "none");
  });
  runner_.Start("[B 1 'a' [A ] dup ]");
  Context().SetDebugMode(true);
  while (!Interpreter().StepInto(Context())) {
  }
  // Each step reports the token it has just fetched, and for the array the hook is given null. The
  // last step runs dup, finds nothing more and adds no entry.
  EXPECT_EQ(traced, (std::vector<std::string>{"1 ", "'a' ", "none", "dup "}));
}

TEST_F(InterpreterTest, AWordThatWaitsRunsAgainWhileItsCallStateIsSet) {
  runner_.Start("[B test 1 ]");
  // The script contains the word once, yet it stops the run three times with a new wait time each.
  // Continue has to name the word itself, because that is what the context waits for.
  for (const uint32_t wait_time : {100u, 200u, 300u}) {
    EXPECT_FALSE(Interpreter().Run(Context()));
    EXPECT_EQ(Context().GetState(), csWaiting);
    EXPECT_EQ(Context().WaitTime(), wait_time);
    Context().Continue(Context().LookupObject("test"));
  }
  EXPECT_TRUE(Interpreter().Run(Context()));
  EXPECT_EQ(runner_.Operands(), "100 200 300 1");
}

TEST_F(InterpreterTest, WaitTakesItsTimeOutAndIsPassedOverWhenContinued) {
  runner_.Start("[B 250 wait 1 -5 wait 2 99999999999 wait 3 ]");
  // The time is held between 0 and 0x7FFFFFFF, so -5 becomes 0 and 99999999999 becomes the upper
  // end. After Resume the script goes on behind the wait instead of waiting again.
  for (const uint32_t wait_time : {250u, 0u, 0x7FFFFFFFu}) {
    EXPECT_FALSE(Interpreter().Run(Context()));
    EXPECT_EQ(Context().WaitTime(), wait_time);
    Context().Resume(nullptr);
  }
  EXPECT_TRUE(Interpreter().Run(Context()));
  EXPECT_EQ(runner_.Operands(), "1 2 3");
  // Once the last wait is over, no old time may remain set.
  EXPECT_EQ(Context().WaitTime(), TSLContext::kNoTimeOut);
}

TEST_F(InterpreterTest, AbortAsksTheScriptTaskAndTheRunGoesOn) {
  // A task that only counts its aborts.
  struct TTask : test::TIdleScriptTask {
    void Abort() override { ++aborts; }
    int aborts = 0;
  } task;
  Context().SetScriptTask(&task);
  // The word only calls Abort on the task. This task does not stop the context, so the script goes
  // on and pushes 2.
  EXPECT_EQ(Run("1 abort 2"), "1 2");
  EXPECT_EQ(task.aborts, 1);
}

TEST_F(InterpreterTest, AbortWithoutAScriptTaskIsAScriptError) {
  // Without a task the word raises an ordinary script error, so a handler can catch it and read
  // its message.
  EXPECT_EQ(Run("[B abort ] [B /Msg get ] tryexcept"), "'abort: no script task runs this script'");
}

}  // namespace
}  // namespace tav
