/*
 * Checks which result the Return and Escape keys give in the dialog shown for a lost connection.
 */
#include "device/forms/connection_lost_dlg.h"

#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/keys.h"

namespace tav {
namespace {

TEST(ConnectionLostDlgTest, ReturnGoesOfflineWithCancelAndEscapeRetries) {
  TApplication application;
  TConnectionLostDlg dialog(nullptr);
  EXPECT_EQ(dialog.Caption(), "Connection Lost");
  EXPECT_EQ(dialog.MsgLabel->Caption(), "Connection Lost!");
  EXPECT_TRUE(dialog.MsgLabel->WordWrap);
  // Return stands for the default button, Go Offline, yet gives mrCancel; Escape stands for Retry
  // and gives mrRetry.
  const struct {
    uint16_t key;
    int result;
  } cases[] = {{VK_RETURN, mrCancel}, {VK_ESCAPE, mrRetry}};
  for (const auto& c : cases) {
    // One dialog serves both rounds, each with its own modal run.
    dialog.BeginModal();
    EXPECT_TRUE(dialog.DialogKey(c.key));
    ASSERT_TRUE(dialog.ModalEnded());
    EXPECT_EQ(dialog.EndModal(), c.result);
  }
  EXPECT_EQ(dialog.DefaultButton()->Caption(), "Go Offline");
  EXPECT_EQ(dialog.CancelButton()->Caption(), "Retry");
}

}  // namespace
}  // namespace tav
