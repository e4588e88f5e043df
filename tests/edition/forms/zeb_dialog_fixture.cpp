/*
 * Opens a drive at the first call of Service(), gives its setup fixed starting values and types
 * into edits as a user would, so that dialog tests begin alike.
 */
#include "tests/edition/forms/zeb_dialog_fixture.h"

#include <gtest/gtest.h>

#include "ui/keys.h"

namespace tav::test {

ZebDialogFixture::ZebDialogFixture() {
  zeb_manager_.LoadLanguages("archive://Archives\\ObjectLoader\\ZebLangDef.stx");
  application_.SetDialogs(&dialogs_);
  owner_.SetBounds(100, 100, 900, 700);
}

ZebDialogFixture::~ZebDialogFixture() { EXPECT_EQ(dialogs_.Verify(), ""); }

TZebService& ZebDialogFixture::Service() {
  if (service_) return *service_;
  TDevice& device = OpenZeb();
  EXPECT_TRUE(DriveStarted());
  // Must be set before ResetSetup(), which calls Service() again and would otherwise open a second
  // drive.
  service_ = &Zeb(device);
  EXPECT_TRUE(StatusPolls(1));
  ResetSetup();
  return *service_;
}

void ZebDialogFixture::ResetSetup() {
  TZebService& service = Service();
  service.SetSetupValue(8481, 10);
  service.SetSetupValue(8513, 0);
  service.SetSetupValue(8523, 8200);
  service.InputUsed = {};
  service.FurtherSetup = {};
}

void ZebDialogFixture::Type(TEdit& edit, const std::string& text) {
  edit.SetFocus();
  edit.UserEditText(text);
  uint16_t key = VK_RETURN;
  edit.OnKeyDown(edit, key, 0);
  // The handler sets the key to 0 once it has taken the Return.
  EXPECT_EQ(key, 0);
}

}  // namespace tav::test
