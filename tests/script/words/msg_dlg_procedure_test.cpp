/*
 * Checks how msgdlg turns its letter operands into a message box and the answer back into a
 * letter. The fixture installs a handler in place of a real box; it records what it was asked and
 * returns the answer chosen by the test. The tests then compare both sides, the operand left for
 * the script and the recorded line, or make sure that no box was asked for at all.
 */
#include "script/words/sl_msg_dlg_procedure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/text/format.h"
#include "runtime/message_dlg_handler.h"
#include "tests/script/script_runner.h"
#include "tests/script/word_cases.h"

namespace tav {
namespace {

// Answers every box with one modal result and writes each box down as "<type> <buttons>
// <default button> <text>".
class MsgDlgProcedureTest : public testing::Test {
 protected:
  // The handler captures this and is held outside the fixture, so it must be taken out again
  // before the fixture is gone.
  MsgDlgProcedureTest() {
    SetMessageDlgHandler([this](const std::string& text, TMsgDlgType type,
                                TMsgDlgButtons buttons, TMsgDlgBtn default_button) {
      boxes_.push_back(Format("%d %d %d %s", static_cast<int>(type), buttons,
                              static_cast<int>(default_button), text));
      return answer_;
    });
  }
  ~MsgDlgProcedureTest() override { SetMessageDlgHandler(nullptr); }

  std::string Run(const std::string& script, int answer) {
    answer_ = answer;
    // Cases share one fixture, so boxes of the previous run are dropped to let the caller compare
    // the whole list.
    boxes_.clear();
    return test::TScriptRunner().Run("[B " + script + " ]");
  }

  int answer_ = mrNone;
  std::vector<std::string> boxes_;
};

TEST_F(MsgDlgProcedureTest, LettersChooseKindAndButtonsAndTheAnswerIsTheButtonsLetter) {
  struct TCase {
    const char* script;
    int answer;
    const char* result;
    const char* box;
  };
  // The second number is a sum of button bits: y is 1, n 2, o 4, c 8, a 16, r 32 and i 64, so
  // "YNC" gives 11 and "rc" 40. The third is the bit of the first letter, which is why "yn" and
  // "ny" differ only there. "Confirm" works like "c", and case does not matter.
  const TCase cases[] = {
      // The first letter names the default button.
      {"'Save?' 'c' 'yn' msgdlg", mrYes, "'Y'", "3 3 1 Save?"},
      {"'Save?' 'c' 'ny' msgdlg", mrYes, "'Y'", "3 3 2 Save?"},
      {"'Save?' 'Confirm' 'YNC' msgdlg", mrNo, "'N'", "3 11 1 Save?"},
      {"'x' 'Error' 'o' msgdlg", mrOk, "'O'", "1 4 4 x"},
      {"'x' 'i' 'ari' msgdlg", mrIgnore, "'I'", "2 112 16 x"},
      {"'x' 'i' 'ari' msgdlg", mrAbort, "'A'", "2 112 16 x"},
      {"'x' 'w' 'rc' msgdlg", mrRetry, "'R'", "0 40 32 x"},
      {"'x' 'w' 'rc' msgdlg", mrCancel, "'C'", "0 40 32 x"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Run(c.script, c.answer), c.result) << c.script;
    EXPECT_EQ(boxes_, std::vector<std::string>{c.box}) << c.script;
  }
}

// The leading 1 must be the sole operand left, which shows that msgdlg took its three operands and
// pushed no answer. In "oX" the first letter is valid, so the whole list has to be checked before
// a box is shown.
TEST_F(MsgDlgProcedureTest, BadLettersShowNoBoxAndPushNothing) {
  struct TCase {
    const char* script;
    const char* result;
  };
  const TCase cases[] = {
      {"1 'x' 'w' 'oX' msgdlg", "error: illegal button char"},
      {"1 'x' 'q' 'o' msgdlg", "error: illegal dialog type char"},
      {"1 'x' '' 'o' msgdlg", "error: illegal dialog type char"},
  };
  for (const TCase& c : cases) {
    // The runner is kept in a variable because its operands are read after the failed run.
    test::TScriptRunner runner;
    boxes_.clear();
    EXPECT_EQ(runner.Run(std::string("[B ") + c.script + " ]"), c.result) << c.script;
    EXPECT_EQ(runner.Operands(), "1") << c.script;
    EXPECT_TRUE(boxes_.empty()) << c.script;
  }
  EXPECT_EQ(test::Caught("'x' 'w' 'X' msgdlg"), "'illegal button char'");
  test::ExpectWordCases({{"2 'w' 'o' msgdlg", "error: Invalid class typecast"}});
}

TEST_F(MsgDlgProcedureTest, AnAnswerWithoutOneOfTheButtonsIsAScriptError) {
  EXPECT_EQ(Run("'x' 'w' 'o' msgdlg", mrNone), "error: illegal msgdlg result");
  EXPECT_EQ(Run("'x' 'w' 'o' msgdlg", mrYesToAll), "error: illegal msgdlg result");
  // With no handler installed, the call still ends in the same script error, which a script can
  // catch.
  SetMessageDlgHandler(nullptr);
  EXPECT_EQ(test::Caught("'x' 'w' 'o' msgdlg"), "'illegal msgdlg result'");
}

}  // namespace
}  // namespace tav
