#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "comm/ports/rs_driver.h"
#include "comm/server/vesk_server.h"
#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/devices/device.h"
#include "device/status/status_service.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_table.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "tests/app/bounded_loop.h"
#include "tests/app/forms/main_form_login_fixture.h"
#include "tests/app/program_run.h"
#include "tests/sim/drive_edition_table.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drive_zeb_table.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/sim/drives/simulated_edition_drive.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/manual_timer_clock.h"
#include "ui/application.h"
#include "ui/keys.h"
#include "ui/menu_list.h"

namespace tav {
namespace {

TMenuListItem* ToolsEntry(const std::string& caption) {
  TMenuList& tools = *MainForm->ToolsMenuList;
  for (int i = 0; i < tools.Count(); ++i) {
    if (tools.Items(i)->Text() == caption) return tools.Items(i);
  }
  return nullptr;
}

TEST(ZebAppFormProgramTest, TheEditionsToolsEntryBindsAndShowsTheWindow) {
  test::TProgramRun run;
  bool listed = false, referenced_before = true, referenced = false, shown = false;
  EXPECT_EQ(run.Run({"-NoForm", "-NoAuto", "-INIFile:Edition.ini"},
                    [&] {
                      TMenuListItem* entry = ToolsEntry("Zeb Configurator");
                      listed = entry != nullptr;
                      if (!entry) return;
                      referenced_before = MainForm->ZebAppForm != nullptr;
                      entry->Click();
                      referenced = MainForm->ZebAppForm == ProgramForms.ZebAppForm;
                      shown = ProgramForms.ZebAppForm->Visible();
                      ProgramForms.ZebAppForm->Close();
                    }),
            0);
  EXPECT_TRUE(listed);
  EXPECT_FALSE(referenced_before);
  EXPECT_TRUE(referenced);
  EXPECT_TRUE(shown);
  EXPECT_EQ(run.dialogs.Verify(), "");
}

TEST(ZebAppFormProgramTest, OutsideTheEditionTheToolsListHasNoEntry) {
  test::TProgramRun run;
  bool listed = true;
  EXPECT_EQ(run.Run({"-NoForm", "-NoAuto"},
                    [&] { listed = ToolsEntry("Zeb Configurator") != nullptr; }),
            0);
  EXPECT_FALSE(listed);
  EXPECT_EQ(run.dialogs.Verify(), "");
}

// The Zeb edition as the user has it (-INIFile:Zeb.ini, the shipped program folder) logged in on
// "COM3" to a drive of the simulator; the timer clock stands still, so that no answer comes too
// late however slow the machine. Once the login has ended, the test acts on the edition's window.
class ZebAppFormShippedTest : public testing::Test, public test::MainFormLoginFixture {
 protected:
  ZebAppFormShippedTest() : MainFormLoginFixture(test::TProgramRun::ShippedProgramFolder()) {
    std::filesystem::create_directories(run_.UserFile(""));
    run_.data_home.WriteFile(run_.UserFolder() + "ViewConfig.ini",
                             "[D /ViewConfig [D /Language 'English' ] /SerialPorts [D /COM3 '" +
                                 line_.DevicePath() + "' ] ]");
    request_login_ = [] { MainForm->RequestLoginOnPort(nullptr, "ZebOnline", "COM3"); };
  }

  // The drive of the tree, whose USER level has no password: the edition logs in as USER.
  void SetUpDrive(const std::string& tree) {
    sim::SimulatedDrive::SetUp(drive_, run_.ProgramFolder() + "Firmware/" + tree);
    drive_.Memory().SetParameter(0x0CC0, "");
  }

  // The table window as the configurator window's Tools menu shows it.
  static TZebAppForm& ShowTableWindow(TZebConfiguratorAppForm& window) {
    TMenuItem* entry = nullptr;
    for (int i = 0; i < window.ToolsMenuItem->Count(); ++i) {
      if (window.ToolsMenuItem->Items(i)->Caption() == "Zeb Configurator") {
        entry = window.ToolsMenuItem->Items(i);
      }
    }
    EXPECT_NE(entry, nullptr);
    if (entry) entry->Click();
    return *ProgramForms.ZebAppForm;
  }

  void LogIn() {
    test::TLoginOutcome outcome = Login(1, {"-NoAuto", "-INIFile:Zeb.ini"}, [] {
      auto& driver =
          dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver("COM3"));
      driver.SetOpenDelay(0);
      driver.SetByteGap(5000);  // a loaded machine may pause within a frame
    });
    EXPECT_EQ(outcome.devices.size(), 1u);
  }

  // Runs the program until done holds, a minute of the machine's time at most. The clock moves on
  // only while no answer of the drive is awaited, or the drive has fallen silent, so that none
  // comes too late however slow the machine.
  bool RunUntil(TZebAppForm& table, const std::function<bool()>& done) {
    const TVeskServer& server = MainForm->System().VeskServer();
    return test::RunLoopBounded([&] {
      if (done()) return true;
      if (!table.Device()) return false;
      RequireApplication().Post([] {});
      TConfigurationTransfer& transfer =
          dynamic_cast<TModuleService&>(table.Device()->GetService("ModuleService"))
              .Configuration();
      const auto& status =
          dynamic_cast<const TStatusService&>(table.Device()->GetService("StatusService"));
      const TZebRequestState state = table.Service()->RequestState();
      const bool awaited = (transfer.Busy() || (state != zsIdle && state != zsPause) ||
                            status.PollState() == TStatusService::plInFlight) &&
                           !drive_.LastRequestUnanswered(server.TelegramsSent());
      if (!awaited && clock_.CaughtUp()) clock_.Advance(20);
      return false;
    });
  }

  test::ManualTimerClock clock_;
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
};

TEST_F(ZebAppFormShippedTest, TheTableDriveIsShownAndItsConfigurationSavedInTheUsersFolder) {
  SetUpDrive("Zeb_T1_V01S02.IN2");
  drive_.ZebTable().Preset();
  const std::string folder = run_.UserFile("Configurations");
  std::filesystem::remove_all(folder);  // the program makes it
  const std::string file = ProgramPath(folder + "/axis.zeb");
  std::string controller, device_type, controller_type;
  after_edition_login_ = [&](TZebConfiguratorAppForm& window) {
    TZebAppForm& table = ShowTableWindow(window);
    EXPECT_TRUE(table.Visible());
    ASSERT_NE(table.Service(), nullptr);
    controller = table.RuvTypeEdt->Text();
    run_.dialogs.ExpectFileDialog(file);
    table.SaveToFileAct->Execute();
    TConfigurationTransfer& transfer =
        dynamic_cast<TModuleService&>(table.Device()->GetService("ModuleService")).Configuration();
    RequireApplication().RunUntil([&] {
      RequireApplication().Post([] {});
      return !transfer.Busy();
    });
    EXPECT_FALSE(table.Service()->Table().Modified());
    const TRef<TSLObject> saved = CurrentStorageManager().GetObjectForReading(file)->GetData();
    const auto& info = As<TSLDictionary>(As<TSLDictionary>(saved.Get()).GetObjWithName("Info"));
    device_type = info.GetString("DeviceType");
    controller_type = info.GetString("ControllerType");
    // The program's end asks the window's closing questions: the drive is in PC control.
    run_.dialogs.ExpectMessage("Switch back to IO control before closing?", mrNo);
  };
  LogIn();
  EXPECT_EQ(controller, "ZC-1");
  ASSERT_EQ(run_.dialogs.FileDialogFolders().size(), 1u);
  EXPECT_EQ(run_.dialogs.FileDialogFolders()[0], ProgramPath(folder));
  EXPECT_EQ(device_type, "Zeb T1");
  EXPECT_EQ(controller_type, "ZC-1");
  EXPECT_EQ(run_.dialogs.Verify(), "");
}

// The README's load on the table drive, with the writer that the program folder ships: row 1
// saved at 50 mm, changed to 65 mm, the file loaded: the load ends as done, and row 1 and the
// drive hold 50 mm again once the drive has restarted and the window has read its table anew.
TEST_F(ZebAppFormShippedTest, ALoadedConfigurationIsWrittenToTheDrive) {
  SetUpDrive("Zeb_T1_V01S02.IN2");
  drive_.ZebTable().Preset();
  const std::string folder = run_.UserFile("Configurations");
  std::filesystem::create_directories(folder);
  const std::string file = ProgramPath(folder + "/axis.zeb");
  const std::string row_at_50 = sim::DriveZebTable::EntryImage(1, "Go Out", 500000, 0, 100);
  const std::string row_at_65 = sim::DriveZebTable::EntryImage(1, "Go Out", 650000, 0, 100);
  std::string saved, changed, loaded;
  after_edition_login_ = [&](TZebConfiguratorAppForm& window) {
    TZebAppForm& table = ShowTableWindow(window);
    ASSERT_NE(table.Service(), nullptr);
    TZebService& service = *table.Service();
    TConfigurationTransfer& transfer =
        dynamic_cast<TModuleService&>(table.Device()->GetService("ModuleService")).Configuration();
    const auto run_until = [&](const std::function<bool()>& done) { RunUntil(table, done); };
    run_.dialogs.ExpectFileDialog(file);
    table.SaveToFileAct->Execute();
    run_until([&] { return !transfer.Busy(); });
    TEdit& value = *table.Rows()[0]->FValueEdit;
    saved = value.Text();
    value.SetFocus();
    value.UserEditText("65");
    uint16_t key = VK_RETURN;
    value.OnKeyDown(value, key, 0);
    run_until([&] { return drive_.ZebTable().Entry(1) == row_at_65; });
    changed = drive_.ZebTable().Entry(1);
    run_.dialogs.ExpectFileDialog(file);
    run_.dialogs.ExpectMessage("The configuration was imported.", mrOk);
    table.LoadFromFile->Execute();
    // The load tells its end once the drive's table is read back.
    run_until([&] {
      return table.OpState() == TZebAppForm::osIdle && !service.Hold &&
             drive_.ZebTable().Entry(1) == row_at_50 &&
             table.Rows()[0]->FValueEdit->Text() == saved && !run_.dialogs.Messages().empty() &&
             run_.dialogs.Messages().back() == "The configuration was imported.";
    });
    loaded = table.Rows()[0]->FValueEdit->Text();
    // At the end the window asks as the user left it: the load wrote the drive's RAM, not its
    // flash, no save to a file followed the edit, and the drive stays in PC control.
    run_.dialogs.ExpectMessage("Save it in the drive before closing?", mrNo);
    run_.dialogs.ExpectMessage("Save it to a file before closing?", mrNo);
    run_.dialogs.ExpectMessage("Switch back to IO control before closing?", mrNo);
  };
  LogIn();
  EXPECT_EQ(saved, "50");
  EXPECT_EQ(changed, row_at_65);
  EXPECT_EQ(drive_.ZebTable().Entry(1), row_at_50);
  EXPECT_EQ(loaded, "50");
  EXPECT_EQ(run_.dialogs.Verify(), "");
}

// The moment of a load at which the drive falls silent: the request of the code, the count-th of
// its kind from the load on; code 0: the drive is lost while the open dialog shows.
struct TLoadLoss {
  const char* name;
  uint8_t code;
  int count;
  const char* unwritten;  // part of the warning naming an item the import did not write
};

class ZebAppFormLoadLossTest : public ZebAppFormShippedTest,
                               public testing::WithParamInterface<TLoadLoss> {};

// A load that did not reach the drive, or whose drive went while it ran, ends with the window's
// warning naming the file and the drive, never as imported. Once the drive is back, restarted
// with the table it starts with, the rows show that table unmarked.
TEST_P(ZebAppFormLoadLossTest, ALoadWhoseDriveIsLostEndsWithTheWindowsWarning) {
  const TLoadLoss& c = GetParam();
  SetUpDrive("Zeb_T1_V01S02.IN2");
  drive_.ZebTable().Preset();
  const std::array<uint16_t, 4> running = drive_.Memory().StatusWords();
  const std::string folder = run_.UserFile("Configurations");
  std::filesystem::create_directories(folder);
  const std::string file = ProgramPath(folder + "/axis.zeb");
  after_edition_login_ = [&](TZebConfiguratorAppForm& window) {
    TZebAppForm& table = ShowTableWindow(window);
    ASSERT_NE(table.Service(), nullptr);
    TZebService& service = *table.Service();
    TConfigurationTransfer& transfer =
        dynamic_cast<TModuleService&>(table.Device()->GetService("ModuleService")).Configuration();
    run_.dialogs.ExpectFileDialog(file);
    table.SaveToFileAct->Execute();
    ASSERT_TRUE(RunUntil(table, [&] { return !transfer.Busy(); }));
    TCmdLineView& first = *table.Rows()[0];
    first.FValueEdit->SetText("65");
    table.RowChanged(*first.FValueEdit);
    ASSERT_TRUE(RunUntil(table, [&] {
      return drive_.ZebTable().Entry(1) == sim::DriveZebTable::EntryImage(1, "Go Out", 650000, 0,
                                                                           100);
    }));
    if (c.code != 0) drive_.SetSilentFrom(c.code, c.count);
    const size_t requests = drive_.Requests().size();
    const std::string drive = table.Device()->DescriptiveName();
    run_.dialogs.ExpectFileDialog(file, [&] {
      if (c.code != 0) return;
      drive_.SetSilent(true);  // while the open dialog shows
      ASSERT_TRUE(RunUntil(table, [&] { return service.DriveLost(); }));
    });
    run_.dialogs.ExpectMessage("The configuration 'axis.zeb' was not loaded into " + drive +
                                   ": the connection to the drive is lost",
                               mrOk);
    table.LoadFromFile->Execute();
    ASSERT_TRUE(RunUntil(table, [&] { return run_.dialogs.Verify().empty(); }))
        << run_.dialogs.Verify();
    EXPECT_EQ(run_.dialogs.MessageCaptions().back(), "Zeb Configurator");
    EXPECT_NE(run_.dialogs.Messages().back().find(c.unwritten), std::string::npos)
        << run_.dialogs.Messages().back();
    EXPECT_EQ(table.OpState(), TZebAppForm::osIdle);
    if (c.code == 0) {  // nothing went to the drive: no firmware stop, no import
      for (size_t i = requests; i < drive_.Requests().size(); ++i) {
        EXPECT_NE(drive_.Requests()[i][0], '\x21');
      }
    }
    // The drive restarts with its table at the defaults and its firmware running.
    drive_.ZebTable().Preset();
    drive_.Memory().SetStatusWords(running);
    drive_.SetSilent(false);
    ASSERT_TRUE(RunUntil(table, [&] {
      return table.ControlPanel->Enabled() && service.TableRead() &&
             first.FValueEdit->Text() == "50" && first.FCmdCaption->Color() == clDefault;
    })) << first.FValueEdit->Text();
    EXPECT_EQ(run_.dialogs.Verify(), "");
    // The closing questions are another matter: the table counts as saved.
    before_close_ = [&] {
      service.Table().SetModified(false);
      service.Table().ClearChanged();
      run_.dialogs.ExpectMessage("Switch back to IO control before closing?", mrNo);
    };
  };
  LogIn();
  EXPECT_EQ(run_.dialogs.Verify(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ZebAppFormLoadLossTest,
    testing::Values(TLoadLoss{"WhileTheOpenDialogShows", 0, 0, ""},
                    TLoadLoss{"AtTheFirmwareStop", 0x21, 1, ""},
                    TLoadLoss{"DuringTheParameters", 0x89, 3, "Parameters '"},
                    TLoadLoss{"DuringTheWritersThirdBlock", 0x31, 3,
                              "The table may be partly written"},
                    TLoadLoss{"DuringTheReset", 0x22, 1, ""}),
    [](const testing::TestParamInfo<TLoadLoss>& param) { return std::string(param.param.name); });

// Each time the window shows the drive it refuses, it says why.
TEST_F(ZebAppFormShippedTest, TheConfiguratorsDriveIsRefusedWithAMessageThatSaysWhy) {
  sim::DriveEditionTable commands;
  const sim::SimulatedEditionDrive edition(drive_, commands, run_.ProgramFolder() + "Firmware");
  drive_.Memory().SetParameter(0x0CC0, "");
  bool bound = true;
  after_edition_login_ = [&](TZebConfiguratorAppForm& window) {
    run_.dialogs.ExpectMessage("The drive has no position table.", mrOk);
    TZebAppForm& table = ShowTableWindow(window);
    EXPECT_TRUE(table.Visible());
    bound = table.Service() != nullptr;
    ShowTableWindow(window);  // told once while the window stays open
    table.Close();
    table.UpdateDevice();  // as after a login while the window is hidden: nobody to tell
    run_.dialogs.ExpectMessage("The drive has no position table.", mrOk);
    ShowTableWindow(window);  // shown again, told again
  };
  LogIn();
  EXPECT_FALSE(bound);
  EXPECT_EQ(run_.dialogs.Verify(), "");
}

}  // namespace
}  // namespace tav
