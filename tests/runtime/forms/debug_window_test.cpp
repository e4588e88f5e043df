/*
 * Drives the debug window through its buttons and compares the memo with the lines expected there.
 * Lines start in the free debug routines or in the manager's Output, pass the manager's mode and
 * filters and end in the memo, which the fixture reads back with Shown(). The memo starts with the
 * title line "Debug Window", so expected counts are one higher than the number of logged lines.
 * File dialogs are answered by scripted ones, which must be told the answer before the button is
 * clicked.
 */
#include "runtime/forms/debug_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "runtime/debug/debug_history.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

// The window is declared last because it is built with manager_. Members are destroyed in reverse
// order, so it also goes first, while the manager and the application still exist.
class DebugWindowTest : public testing::Test {
 protected:
  DebugWindowTest() {
    application_.SetDialogs(&dialogs_);
    previous_manager_ = DebugManager;
    // The free routines write to this global, so without this line DebugInfo and its siblings
    // would not reach the window under test.
    DebugManager = &manager_;
    window_.Show();
  }
  ~DebugWindowTest() override {
    // The global must stop pointing at manager_ before the members are destroyed, which happens
    // after this body.
    DebugManager = previous_manager_;
    EXPECT_EQ(dialogs_.Verify(), "");
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> lines;
    for (int i = 0; i < window_.DebugMemo->Lines().Count(); ++i)
      lines.push_back(window_.DebugMemo->Lines()[i]);
    return lines;
  }
  std::string TempFile(const std::string& name) const {
    // The process id keeps test runs that share the temporary folder from using the same file.
    return testing::TempDir() + name + "_" + std::to_string(getpid());
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TDebugManager manager_;
  TDebugManager* previous_manager_;
  TDebugWindow window_{nullptr, manager_};
};

TEST_F(DebugWindowTest, ShowsNewLinesLiveOnceDebugModeIsOn) {
  EXPECT_EQ(Shown(), std::vector<std::string>{"Debug Window"});
  EXPECT_FALSE(window_.DebugModeCheckBox->Checked());
  DebugInfo("dropped");  // debug mode is off
  window_.DebugModeCheckBox->UserClick();
  EXPECT_TRUE(manager_.DebugMode());
  DebugWarning("shown");
  std::thread worker([] { DebugError("from a worker"); });
  worker.join();
  // The worker's line need not be in the memo when join() returns. Messages are handled here until
  // the title and both lines are present.
  application_.RunUntil([this] { return window_.DebugMemo->Lines().Count() == 3; });
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Debug Window", "[0001] ***WARNING: shown",
                                               "[0002] ***ERROR: from a worker"}));
  window_.DebugModeCheckBox->UserClick();
  EXPECT_FALSE(manager_.DebugMode());
}

TEST_F(DebugWindowTest, TheCheckBoxShowsTheDebugModeOnShow) {
  // The fixture has already shown the window with debug mode off, so it must be hidden for the
  // next Show() to pick up the changed mode.
  window_.Hide();
  manager_.SetDebugMode(true);
  window_.Show();
  EXPECT_TRUE(window_.DebugModeCheckBox->Checked());
}

TEST_F(DebugWindowTest, StatusRequestButtonShowsAndHidesTheStatusTraffic) {
  manager_.SetDebugMode(true);
  manager_.Output(1, 0x0103, "request");
  // Status traffic is hidden at first, so the request sent above is lost. Of the four lines only
  // the two between the clicks appear.
  window_.StatusRequestBtn->Click();
  manager_.Output(1, 0x0103, "request");
  manager_.Output(1, 0x0203, "response");
  window_.FilterBtn->Click();  // the hidden "Filter..." does the same
  manager_.Output(1, 0x0203, "response");
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"Debug Window", "[0103] request", "[0203] response"}));
}

TEST_F(DebugWindowTest, ClearEmptiesTheMemoAndTheCaretGoesToTopAndBottom) {
  manager_.SetDebugMode(true);
  for (int i = 0; i < 5; ++i) DebugInfo("line");
  window_.BottomBtn->Click();
  // The title and five lines make six, and the caret counts from 0, so the last line is 5.
  EXPECT_EQ(window_.DebugMemo->CaretLine(), 5);
  window_.TopBtn->Click();
  EXPECT_EQ(window_.DebugMemo->CaretLine(), 0);
  window_.ClearBtn->Click();
  EXPECT_EQ(window_.DebugMemo->Lines().Count(), 0);
}

TEST_F(DebugWindowTest, SaveWritesTheShownLinesToTheChosenFile) {
  manager_.SetDebugMode(true);
  DebugInfo("saved line");
  const std::string file = TempFile("debug");
  dialogs_.ExpectFileDialog(file);
  window_.SaveBtn->Click();
  // The name given to the dialog has no extension, and saving adds ".txt". Binary mode keeps the
  // CR LF line ends visible to the comparison on platforms that would translate them.
  std::ifstream in(file + ".txt", std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "Debug Window\r\n[0000] ***INFO: saved line\r\n");
  std::remove((file + ".txt").c_str());
  EXPECT_EQ(window_.SaveDialog->Filter, "Debug Text (*.txt)|*.txt");
}

TEST_F(DebugWindowTest, CancellingSaveWritesNothing) {
  // An empty file name is how the scripted dialog plays a cancelled one.
  dialogs_.ExpectFileDialog("");
  window_.SaveBtn->Click();
  EXPECT_EQ(window_.SaveDialog->FileName(), "");
}

TEST_F(DebugWindowTest, HiddenButtonsShowAndClearTheHistoryAndBreak) {
  for (TButton* hidden : {window_.ShowBtn, window_.ClearHistoryBtn, window_.BreakBtn,
                          window_.FilterBtn, window_.MoveToLineBtn}) {
    EXPECT_FALSE(hidden->Visible()) << hidden->Caption();
  }
  // Lines left in the shared history by earlier tests would otherwise appear in the memo below.
  ClearDebugHistory();
  AddDebugHistoryLine("older");
  AddDebugHistoryLine("newer");
  // Clearing the memo removes the title line but leaves the history alone, so the next click can
  // still show both lines, newest first.
  window_.ClearBtn->Click();
  window_.ShowBtn->Click();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"newer", "older"}));
  window_.ClearHistoryBtn->Click();
  EXPECT_TRUE(GetDebugHistory().empty());
  int breaks = 0;
  manager_.OnBreak = [&] { ++breaks; };
  window_.BreakBtn->Click();
  EXPECT_EQ(breaks, 1);
}

// The window is destroyed inside the inner block while its manager lives on. Debug mode is on, so
// the later line is not dropped for that reason. Nothing is compared: the test passes if the write
// returns.
TEST(DebugWindowLifeTest, FreeingTheWindowDetachesTheMemo) {
  TApplication application;
  TDebugManager manager;
  manager.SetDebugMode(true);
  { TDebugWindow window(nullptr, manager); }
  manager.WriteInfo("nowhere to go");  // must not touch the freed memo
}

}  // namespace
}  // namespace tav
