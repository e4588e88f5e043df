/*
 * Checks the life of log windows from OpenWindow to their release. The manager keeps a list of
 * open windows, tells OnOpen and OnClose about them, and writes lines only to windows in that
 * list. The fixture records both events in one log, so their order can be compared. A closed
 * window leaves the list at once but is freed only by a later pass of the message loop.
 */
#include "device/logs/log_window_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/application.h"

namespace tav {
namespace {

class LogWindowManagerTest : public testing::Test {
 protected:
  LogWindowManagerTest() {
    manager_.OnOpen = [this](TLogWindow& window) { log_.push_back("open " + window.Caption()); };
    manager_.OnClose = [this](TLogWindow& window) { log_.push_back("close " + window.Caption()); };
  }
  // One pass of the loop frees the windows released meanwhile.
  void FreeReleased() {
    // The empty task gives HandleMessage something to process, so that the pass takes place.
    application_.Post([] {});
    application_.HandleMessage();
  }

  // Declared first and so destroyed last: the manager can still free its windows while the
  // application exists.
  TApplication application_;
  TLogWindowManager manager_;
  std::vector<std::string> log_;
};

TEST_F(LogWindowManagerTest, OpenWindowShowsAListedWindowAndTellsOnOpen) {
  TLogWindow& window = manager_.OpenWindow("Save Configuration", nullptr);
  EXPECT_TRUE(window.Visible());
  EXPECT_EQ(window.Caption(), "Save Configuration");
  EXPECT_EQ(window.BorderIcons, biMinimize);  // closed by its operation, not by the user
  EXPECT_EQ(manager_.FindWindow(&window, false), &window);
  EXPECT_EQ(log_, std::vector<std::string>{"open Save Configuration"});
}

TEST_F(LogWindowManagerTest, AbortCallsTheCallbackAndTheWindowStaysListed) {
  std::vector<TLogWindow*> aborted;
  TLogWindow& window =
      manager_.OpenWindow("Load", [&](TLogWindow& sender) { aborted.push_back(&sender); });
  window.BtAbort->Click();
  EXPECT_EQ(aborted, std::vector<TLogWindow*>{&window});
  // Abort only informs the operation, which has to close the window itself through CloseWindow.
  EXPECT_TRUE(window.Visible());
  EXPECT_EQ(manager_.Count(), 1);
}

TEST_F(LogWindowManagerTest, AddLineAppendsToListedWindowsOnly) {
  TLogWindow& window = manager_.OpenWindow("Load", nullptr);
  manager_.AddLine(&window, "Parameters");
  manager_.AddLine(&window, "Variables");
  // Never passed through OpenWindow, so the manager doesn't know it and drops the line without an
  // error.
  TLogWindow unlisted(nullptr);
  manager_.AddLine(&unlisted, "lost");
  EXPECT_EQ(window.OutMemo->Lines().Text(), "Parameters\r\nVariables\r\n");
  EXPECT_EQ(unlisted.OutMemo->Lines().Count(), 0);
}

TEST_F(LogWindowManagerTest, CloseWindowTellsOnCloseOnceAndFreesTheWindow) {
  TLogWindow& window = manager_.OpenWindow("Load", nullptr);
  manager_.CloseWindow(&window);
  // The second call is possible because the window still exists until the loop runs; it is no
  // longer listed, so OnClose isn't told again.
  manager_.CloseWindow(&window);
  EXPECT_EQ(log_, (std::vector<std::string>{"open Load", "close Load"}));
  EXPECT_EQ(manager_.Count(), 0);
  EXPECT_FALSE(window.Visible());
  // The reference to the window dangles from here on, which is why its visibility is checked
  // before.
  FreeReleased();
  EXPECT_TRUE(application_.Forms().empty());
}

TEST_F(LogWindowManagerTest, AWindowTheUserClosesLeavesTheListAndIsFreed) {
  TLogWindow& window = manager_.OpenWindow("Load", nullptr);
  // Closing by the user takes the same path as CloseWindow: one OnClose, off the list, freed
  // later.
  window.UserClose();
  EXPECT_EQ(log_, (std::vector<std::string>{"open Load", "close Load"}));
  EXPECT_EQ(manager_.Count(), 0);
  FreeReleased();
  EXPECT_TRUE(application_.Forms().empty());
}

TEST_F(LogWindowManagerTest, TheManagerFreesTheWindowsStillOpenWithoutTellingOnClose) {
  {
    TLogWindowManager manager;
    // Copied so that a call from the destructor would show up in the log. OnOpen stays unset,
    // which keeps the log empty while the windows open.
    manager.OnClose = manager_.OnClose;
    manager.OpenWindow("First", nullptr);
    manager.OpenWindow("Second", nullptr);
    EXPECT_EQ(application_.Forms().size(), 2u);
  }
  // No pass of the loop is needed here: the destructor frees the windows directly.
  EXPECT_TRUE(application_.Forms().empty());
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace tav
