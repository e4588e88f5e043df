// The Zeb edition against its position table drive (drive_sim --edition-table), which has no
// configurator service: the edition's window says so and offers none of the drive's actions,
// and the position table window ("Zeb Configurator") follows the drive through logouts, logins
// and a lost link, and asks its closing questions before the program's Exit takes the drive.
#include <gtest/gtest.h>

#include <string>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/edition_shell.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/service/zeb_service.h"
#include "tests/app/forms/edition_drive_fixture.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

constexpr char kModeQuestion[] = "Switch back to IO control before closing?";

class EditionTableDriveTest : public testing::Test, public test::EditionDriveFixture {
 protected:
  EditionTableDriveTest() : EditionDriveFixture({}, test::TEditionDrive::kTable) {}

  static TZebAppForm& TableWindow() { return *ProgramForms.ZebAppForm; }
  // Tools > Zeb Configurator of the edition's window, until the window shows the drive's table.
  void OpenTableWindow(TZebConfiguratorAppForm& window) {
    EditionShell->ShowZebAppForm();
    ASSERT_TRUE(RunUntil(window, [] { return TableShown(); }));
    // The program's end asks as the window's own close does; the drive stays in PC control.
    before_close_ = [this] {
      if (TableWindow().Service()) run_.dialogs.ExpectMessage(kModeQuestion, mrNo);
    };
  }
  static bool TableShown() {
    const TZebAppForm& table = TableWindow();
    return table.Service() && table.ZebTablePnl->Visible() && !table.Rows().empty() &&
           table.Rows()[0]->FCmdCaption->Text() == "Go Out";
  }
  TDevice* Drive() const {
    TDeviceManager& devices = MainForm->System().DeviceManager();
    return devices.GetDeviceCount() > 0 ? &devices.GetDeviceAtIndex(0) : nullptr;
  }
  // The drive falls silent until the device counts its link as lost, then answers again until
  // the device is online once more.
  void LoseTheLinkAndRegainIt(TZebConfiguratorAppForm& window) {
    drive_.SetSilent(true);
    ASSERT_TRUE(RunUntil(window, [&] { return Drive()->DeviceType() == dtConnectionLost; }));
    drive_.SetSilent(false);
    ASSERT_TRUE(RunUntil(window, [&] { return Drive()->DeviceType() == dtOnline; }));
  }
};

// The window stays blank and says why: the drive's modules declare no configurator service.
// Save Permanently and the setups stay disabled, and the save sends nothing when run anyway.
TEST_F(EditionTableDriveTest, TheEditionsWindowSaysTheDriveHasNoConfiguratorAndOffersNothing) {
  LoginToDrive([this](TZebConfiguratorAppForm& window) {
    ASSERT_NE(window.Service(), nullptr);
    EXPECT_EQ(window.Service()->GetServiceStatus(), ssNotAvailable);
    EXPECT_FALSE(window.MainPanel->Visible());
    EXPECT_TRUE(window.ServiceReasonPnl->Visible());
    EXPECT_EQ(window.ServiceReasonLbl->Caption(),
              "This drive has no configurator service, so this window shows nothing of it. A "
              "drive with a position table shows it in Tools > Zeb Configurator.");
    window.UpdateActions();
    for (TAction* action : {window.SaveToFlashAct, window.MotWizAct, window.IOWizAct,
                            window.PIDSetupAct}) {
      SCOPED_TRACE(action->Caption());
      EXPECT_FALSE(action->Enabled());
    }
    EXPECT_TRUE(window.LogoutAct->Enabled());
    const size_t requests = drive_.Requests().size();
    window.SaveToFlashActExecute();
    window.MotWizActExecute();
    ASSERT_TRUE(RunUntil(window, [&] { return drive_.Requests().size() > requests; }));
    for (size_t i = requests; i < drive_.Requests().size(); ++i) {
      EXPECT_NE(static_cast<uint8_t>(drive_.Requests()[i][0]), sim::DriveEditionTable::kCommand);
    }
  });
}

// Logged out and in again from the edition's window with the table window open, the table window
// shows the new device's table, after a plain session and after one whose link was lost and came
// back.
class EditionTableDriveLoginTest : public EditionTableDriveTest,
                                   public testing::WithParamInterface<bool> {};

TEST_P(EditionTableDriveLoginTest, TheTableWindowShowsTheTableAgainAfterALogoutAndALogin) {
  LoginToDrive([&](TZebConfiguratorAppForm& window) {
    OpenTableWindow(window);
    if (GetParam()) LoseTheLinkAndRegainIt(window);
    run_.dialogs.ExpectMessage(kModeQuestion, mrNo);
    window.LogoutAct->Execute();
    ASSERT_TRUE(RunUntil(window, [&] {
      return !Drive() && !window.Device() && !TableWindow().Service() && MainForm->IsReady();
    }));
    ASSERT_TRUE(LoginAgain(window));
    EXPECT_TRUE(RunUntil(window, [] { return TableShown(); }));
    EXPECT_TRUE(TableWindow().Visible());
  });
}

INSTANTIATE_TEST_SUITE_P(PlainAndAfterALostLink, EditionTableDriveLoginTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "AfterALostLink" : "Plain";
                         });

}  // namespace
}  // namespace tav
