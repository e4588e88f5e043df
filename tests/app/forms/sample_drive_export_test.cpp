// A backup of the sample drive (File > Export ...) that loses the drive on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/forms/tree_app_form.h"
#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/config/mod_check_form.h"
#include "runtime/msg_dlg_types.h"
#include "tests/app/forms/sample_drive_fixture.h"
#include "ui/action_list.h"

namespace tav {
namespace {

constexpr uint8_t kRingCommand = 0x04;
constexpr char kTimeOut[] = "Time out: No response from controller";

class SampleDriveExportTest : public testing::Test, public test::SampleDriveFixture {};

// The drive falls silent at the first request of the first ring's read: both lists go unread, the
// message names them, and the backup made before stays as it was rather than being replaced by
// one that would import as whole.
TEST_F(SampleDriveExportTest, ADriveThatFallsSilentDuringTheRingReadLeavesTheOldBackup) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    const std::string name = run_.UserFolder() + "drive.tvk";
    const std::string file = run_.UserFile("drive.tvk");
    run_.data_home.WriteFile(name, "old backup");
    run_.dialogs.ExpectFileDialog(file);
    run_.dialogs.ExpectMessage("already exists", mrYes);
    run_.dialogs.ExpectModal("ModCheckForm", [](TForm& form) {
      dynamic_cast<TModCheckForm&>(form).Button1->Click();
    });
    const std::string unread =
        std::string("these items could not be read:\r   Messages 'Messages List': The messages of "
                    "Simulated drive on COM3 could not be read: ") +
        kTimeOut + "\r   Errors 'Errors List': The error log of Simulated drive on COM3 could not "
                   "be read: " + kTimeOut;
    run_.dialogs.ExpectMessage(unread, mrOk);
    bool done = false;
    Service<TModuleService>(device, "ModuleService").Configuration().OnDone =
        [&done](TConfigurationTransfer&) { done = true; };
    drive_.SetSilentFrom(kRingCommand, 1);
    window.AcSave2->Update();
    ASSERT_TRUE(window.AcSave2->Enabled());
    window.AcSave2->Execute();
    EXPECT_TRUE(RunAdvancingWhileUnanswered([&done] { return done; }));
    EXPECT_EQ(run_.dialogs.Verify(), "");
    EXPECT_EQ(run_.data_home.ReadFile(name), "old backup");
    KeepClockMoving();
  });
}

}  // namespace
}  // namespace tav
