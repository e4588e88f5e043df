// The edition's window when its drive (drive_sim --edition) comes back after the link was lost,
// restarted with its command table at the defaults: the table is read again, each row then shows
// what the drive holds or is marked, and Start refuses a marked row with the reason.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "device/devices/device.h"
#include "device/model/program_images.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "tests/app/forms/edition_drive_fixture.h"
#include "ui/lists/list_view.h"

namespace tav {
namespace {

using test::TDriveReturn;

// How the drive comes back (test::TDriveReturn), and what entry 1 shows then.
struct TEntryReturnCase {
  const char* name;
  TDriveReturn kind;
  bool shows_edit;  // entry 1 shows the edit after the return, else the drive's default
  int mark;         // the image beside entry 1's name then
};

class EditionDriveReturnTest : public testing::Test,
                               public test::EditionDriveFixture,
                               public testing::WithParamInterface<TEntryReturnCase> {
 protected:
  void WhenReady(TZebConfiguratorAppForm& window, const std::function<void()>& act) {
    ASSERT_TRUE(RunUntil(window, [&] { return !window.Service()->Provider().UpdatePending(); }));
    act();
  }
  static const std::string& Target(const TZebConfiguratorAppForm& window) {
    return window.ListView->Item(0)->SubItem(2);
  }
};

TEST_P(EditionDriveReturnTest, AfterTheDrivesReturnEachEntryIsTheDrivesOrMarked) {
  const TEntryReturnCase& c = GetParam();
  const bool refused =
      c.kind == TDriveReturn::kRefusedEditYes || c.kind == TDriveReturn::kRefusedEditNo;
  LoginToDrive([&](TZebConfiguratorAppForm& window) {
    ASSERT_TRUE(RunUntil(window, [&] { return window.ActPosValueLbl->Caption() == "12.35 mm"; }));
    const std::optional<std::string> original = table_.Image(1);
    const std::string at_default = Target(window);  // "Out": to 50 mm
    window.ListView->UserSelect({0}, 0);
    // The table's command falls silent: the write never reaches the drive, which is then lost.
    if (refused) {
      drive_.SetSilentFrom(sim::DriveEditionTable::kCommand, 1);
      run_.dialogs.ExpectMessage("Entry 1 of the command table could not be written", mrOk);
    }
    WhenReady(window, [&] {
      window.ParEdt[0]->UserFocus();
      window.ParEdt[0]->UserEditText("70");
      window.SetActiveControl(nullptr);
    });
    // The row shows the edit with the update that ends its download, done or failed.
    ASSERT_TRUE(RunUntil(window, [&] { return Target(window) != at_default; }));
    const std::string edited = Target(window);
    if (!refused) {
      ASSERT_TRUE(RunUntil(window, [&] { return table_.Image(1) != original; }));
    }
    drive_.SetSilent(true);
    ASSERT_TRUE(
        RunUntil(window, [&] { return window.Device()->DeviceType() == dtConnectionLost; }));
    EXPECT_EQ(window.ListView->Item(0)->SubItemImage(0), refused ? piWarning : -1);
    // The drive restarts: its table is the defaults again.
    table_.SetImage(1, *original);
    if (c.kind == TDriveReturn::kTableNotReadable) {
      table_.Refuse(0x01, 0x85);
      run_.dialogs.ExpectMessage("could not be read: ", mrOk);
    }
    if (refused) {
      // While the question shows, the entry is marked and Start refuses it.
      run_.dialogs.ExpectMessage(
          "These entries were changed but not written to it: 1. Write them to the drive now?",
          c.kind == TDriveReturn::kRefusedEditYes ? mrYes : mrNo, [&] {
            EXPECT_EQ(Target(window), edited);
            EXPECT_EQ(window.ListView->Item(0)->SubItemImage(0), piWarning);
            WhenReady(window, [&] { window.CmdStartBtnClick(); });
          });
      run_.dialogs.ExpectMessage(
          "Entry 1 is not started: its change was not written to the drive", mrOk);
    }
    drive_.SetSilent(false);
    ASSERT_TRUE(RunUntil(window, [&] {
      return window.Device()->DeviceType() == dtOnline && run_.dialogs.Verify().empty() &&
             Target(window) == (c.shows_edit ? edited : at_default) &&
             window.ListView->Item(0)->SubItemImage(0) == c.mark;
    })) << Target(window) << " " << window.ListView->Item(0)->SubItemImage(0) << " "
        << run_.dialogs.Verify();
    if (c.kind == TDriveReturn::kRefusedEditYes) {
      ASSERT_TRUE(RunUntil(window, [&] { return table_.Image(1) != original; }));
    } else if (c.kind != TDriveReturn::kTableNotReadable) {
      EXPECT_EQ(table_.Image(1), original);
    }
    if (c.kind == TDriveReturn::kTableNotReadable) {
      EXPECT_NE(window.ZebTableTopPnl->Caption().find("not read from the drive"), std::string::npos)
          << window.ZebTableTopPnl->Caption();
      run_.dialogs.ExpectMessage("Entry 1 is not started: the command table is not read again",
                                 mrOk);
      WhenReady(window, [&] { window.CmdStartBtnClick(); });
      EXPECT_EQ(run_.dialogs.Verify(), "");
      return;
    }
    // Start drives the axis where the entry shows (a move the load lets end unseen included).
    WhenReady(window, [&] { window.CmdStartBtnClick(); });
    const std::string there = c.shows_edit ? "70.00 mm" : "50.00 mm";
    EXPECT_TRUE(RunUntil(window, [&] {
      return window.TargetPosValueLbl->Caption() == there &&
             window.ActPosValueLbl->Caption() == there;
    })) << window.TargetPosValueLbl->Caption() << " " << window.ActPosValueLbl->Caption();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Returns, EditionDriveReturnTest,
    testing::Values(
        TEntryReturnCase{"DeliveredEditThenARestart", TDriveReturn::kDeliveredEdit, false, -1},
        TEntryReturnCase{"RefusedEditWrittenOnReturn", TDriveReturn::kRefusedEditYes, true, -1},
        TEntryReturnCase{"RefusedEditGivesWayToTheDrive", TDriveReturn::kRefusedEditNo, false, -1},
        TEntryReturnCase{"TableNotReadableOnReturn", TDriveReturn::kTableNotReadable, true,
                         piActualValueUnknown}),
    [](const testing::TestParamInfo<TEntryReturnCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace tav
