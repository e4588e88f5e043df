/*
 * Checks the layout of the log window and what a click on its abort button does.
 */
#include "device/forms/log_window.h"

#include <gtest/gtest.h>

#include "ui/application.h"

namespace tav {
namespace {

TEST(LogWindowTest, TheAbortButtonIsCentredInTheBottomPanelOnShowAndOnResize) {
  TApplication application;
  TLogWindow window(nullptr);
  EXPECT_EQ(window.ClientWidth(), 394);
  EXPECT_EQ(window.ClientHeight(), 237);
  EXPECT_EQ(window.BtAbort->Caption(), "&Abort");
  window.Show();
  EXPECT_EQ(window.Panel->Height(), 41);
  EXPECT_EQ(window.Panel->Width(), 394);
  EXPECT_EQ(window.OutMemo->Height(), 237 - 41);
  // Both positions fit a button 74 wide: (394 - 74) / 2 = 160 here and (500 - 74) / 2 = 213 after
  // the resize.
  EXPECT_EQ(window.BtAbort->Left(), 160);
  window.UserResize(500, 237);
  EXPECT_EQ(window.BtAbort->Left(), 213);
}

TEST(LogWindowTest, TheAbortButtonCallsTheCallbackAndTheWindowStays) {
  TApplication application;
  TLogWindow window(nullptr);
  int aborted = 0;
  window.OnAbort = [&](TLogWindow& sender) {
    EXPECT_EQ(&sender, &window);
    ++aborted;
  };
  window.Show();
  window.BtAbort->Click();
  EXPECT_EQ(aborted, 1);
  // The handler above does not close the window, so this shows that the click itself does not
  // either.
  EXPECT_TRUE(window.Visible());
}

}  // namespace
}  // namespace tav
