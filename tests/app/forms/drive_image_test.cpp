// Save Image and Load Image of the device tree window with the scripts that the program folder
// ships (Archives/BackupRestore.sla), on the sample drive that drive_sim serves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "comm/ports/rs_driver.h"
#include "comm/server/vesk_server.h"
#include "runtime/msg_dlg_types.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_archive.h"
#include "script/storage/sl_archive_entry.h"
#include "script/storage/storage_manager.h"
#include "tests/app/forms/main_form_login_fixture.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/sim/simulated_drive.h"
#include "tests/support/manual_timer_clock.h"
#include "ui/application.h"

namespace tav {
namespace {

constexpr char kSampleTree[] = "Firmware/SampleOs_S1_V1.IN2";
constexpr char kLoadQuestion[] = "The load image procedure will completly delete";

// A parameter of the drive's tree as its description gives it.
struct TDescribed {
  uint16_t device_upid;
  int permission;
  int addr_usage;
};

// The sample drive on "COM1", as ./dev.sh run --sim maps it, logged in at the SERVICE level; the
// timer clock stands still, so that no answer comes too late however slow the machine.
class DriveImageTest : public testing::Test, public test::MainFormLoginFixture {
 protected:
  DriveImageTest() : MainFormLoginFixture(test::TProgramRun::ShippedProgramFolder()) {
    sim::SimulatedDrive::SetUp(drive_, test::TProgramRun::ShippedProgramFolder() + kSampleTree);
    std::filesystem::create_directories(run_.data_home.Path("Tavrio/Revuzaviz - 1.0"));
    run_.data_home.WriteFile("Tavrio/Revuzaviz - 1.0/ViewConfig.ini",
                             "[D /SerialPorts [D /COM1 '" + line_.DevicePath() + "' ] ]");
  }
  ~DriveImageTest() override { EXPECT_EQ(run_.dialogs.Verify(), ""); }

  // Logs in as SERVICE on "COM1", then check runs with the window.
  void LoginThen(const std::function<void(TTreeAppForm&)>& check) {
    ExpectDialog([](TDeviceLoginDialog& dialog) {
      dialog.RS232Radio->UserClick();
      dialog.CbRSPort->UserSelect(0);  // "COM1"
      dialog.UserEdt->UserEditText("SERVICE");
      dialog.PasswordEdt->UserEditText(sim::SimulatedDrive::kServicePassword);
    });
    ExpectLoginWindow();
    after_login_ = [check](TTreeAppForm& window) {
      RequireApplication().RunUntil([&window] { return window.CurrentDevice() != nullptr; });
      check(window);
    };
    Login(1, {"-NoAuto"}, [] {
      auto& driver =
          dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver("COM1"));
      driver.SetOpenDelay(0);
      driver.SetByteGap(5000);  // a loaded machine may pause within a frame
    });
  }

  // Runs the command and the loop until the scripts have shown that many messages in all.
  void RunUntilMessages(TAction& command, size_t count) {
    command.Execute();
    RequireApplication().RunUntil([&] { return run_.dialogs.Messages().size() >= count; });
  }

  // The parameters of the sample drive's tree that the drive keeps, by UPID.
  static std::map<uint16_t, TDescribed> Described() {
    std::ifstream file(test::TProgramRun::ShippedProgramFolder() + kSampleTree);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const std::regex record(R"(\[A (\d+) (\d+) \d+ '[^']*' (\d+) (\d+) )");
    std::map<uint16_t, TDescribed> described;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), record);
         match != std::sregex_iterator(); ++match) {
      const int device_upid = std::stoi((*match)[2]);
      if (device_upid > 0xFFFF) continue;
      described[static_cast<uint16_t>(std::stoi((*match)[1]))] = {
          static_cast<uint16_t>(device_upid), std::stoi((*match)[3]), std::stoi((*match)[4])};
    }
    return described;
  }
  // The device UPIDs of the parameters that a SERVICE login may change on the drive.
  static std::vector<uint16_t> Writable() {
    std::vector<uint16_t> upids;
    for (const auto& [upid, parameter] : Described()) {
      if ((parameter.addr_usage & 0x0A) != 0 && (parameter.permission & 0x08) != 0) {
        upids.push_back(parameter.device_upid);
      }
    }
    return upids;
  }
  std::map<uint16_t, std::string> Values(const std::vector<uint16_t>& upids) {
    std::map<uint16_t, std::string> values;
    for (uint16_t upid : upids) values[upid] = drive_.Memory().Parameter(upid);
    return values;
  }

  std::string ImageFile() const { return ProgramPath(run_.data_home.Path("sample.cln")); }

  test::ManualTimerClock clock_;
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
};

TEST_F(DriveImageTest, AnImageSavedAndLoadedBringsBackEveryValueTheDriveHad) {
  const std::vector<uint16_t> writable = Writable();
  ASSERT_GE(writable.size(), 5u);
  std::map<uint16_t, std::string> saved;
  LoginThen([&](TTreeAppForm& window) {
    saved = Values(writable);
    run_.dialogs.ExpectFileDialog(ImageFile());
    run_.dialogs.ExpectMessage("The image of BOX1 is saved in sample.cln: ", mrOk);
    window.Backup->Update();
    ASSERT_TRUE(window.Backup->Enabled());
    RunUntilMessages(*window.Backup, 1);

    // Another value for every parameter, and one the drive refuses to take back.
    for (uint16_t upid : writable) {
      std::string value = drive_.Memory().Parameter(upid);
      value = value.empty() ? "x" : std::string(1, static_cast<char>(value[0] ^ 0x5A)) +
                                        value.substr(1);
      drive_.Memory().SetParameter(upid, value);
    }
    const uint16_t refused = writable.back();
    drive_.Memory().SetParameterErrors(refused, 0x31, 1);
    run_.dialogs.ExpectMessage(kLoadQuestion, mrYes);
    run_.dialogs.ExpectFileDialog(ImageFile());
    run_.dialogs.ExpectMessage("The image is loaded into BOX1: ", mrOk);
    RunUntilMessages(*window.Restore, 3);
    const std::string& closing = run_.dialogs.Messages().back();
    EXPECT_NE(closing.find("The drive refused the values of "), std::string::npos) << closing;
    EXPECT_NE(closing.find("The firmware is stopped"), std::string::npos) << closing;
    saved.erase(refused);
  });
  std::vector<uint16_t> restored;
  for (const auto& [upid, value] : saved) restored.push_back(upid);
  EXPECT_EQ(Values(restored), saved);
  // The image never holds a password of the drive.
  std::ifstream image(LinuxPath(ImageFile()), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(image), {}};
  EXPECT_EQ(bytes.find(sim::SimulatedDrive::kServicePassword), std::string::npos);
  EXPECT_EQ(bytes.find(sim::SimulatedDrive::kUserPassword), std::string::npos);
}

// An image of other trees, or of a format this program does not know, loads nothing.
TEST_F(DriveImageTest, AnImageThatFitsNoOpenDriveLoadsNothing) {
  const struct {
    std::string data_dict;
    std::string message;
  } refused[] = {
      {"[D /InfoBlock [D /ImportFileName 'RestoreV1.sct' /FormatVersion 1 "
       "/Trees [A 'Other_T1_V1.IN2' ] ] /Values [D ] ]",
       "No drive that runs the parameter trees of the image (Other_T1_V1.IN2) is open"},
      {"[D /InfoBlock [D /ImportFileName 'RestoreV1.sct' /FormatVersion 2 /Trees [A ] ] ]",
       "The image has the format 2; this program loads format 1."},
  };
  LoginThen([&](TTreeAppForm& window) {
    const std::vector<uint16_t> writable = Writable();
    const std::map<uint16_t, std::string> before = Values(writable);
    size_t shown = 0;
    for (const auto& image : refused) {
      const std::string name = "refused" + std::to_string(shown) + ".cln";
      const auto archive = MakeRef<TSLArchive>(ProgramPath(run_.data_home.Path(name)), false);
      const auto entry = MakeRef<TSLArchiveEntry>(*archive, "DataDict");
      entry->SetData(CurrentStorageManager().StringToObject(image.data_dict).Get());
      archive->AddEntry(entry.Get());
      archive->Write();
      run_.dialogs.ExpectMessage(kLoadQuestion, mrYes);
      run_.dialogs.ExpectFileDialog(ProgramPath(run_.data_home.Path(name)));
      run_.dialogs.ExpectMessage(image.message, mrOk);
      shown += 2;
      RunUntilMessages(*window.Restore, shown);
    }
    EXPECT_EQ(Values(writable), before);
  });
}

}  // namespace
}  // namespace tav
