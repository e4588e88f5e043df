// Firmware installation through Controller > Download > Software ...: the status service runs
// the program folder's installation script PackInst\Load.sct with the chosen Intel HEX file,
// which stops the firmware, writes the file to flash and resets the drive.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/status/status_service.h"
#include "device/vesk/vesk_service.h"
#include "runtime/msg_dlg_types.h"
#include "script/paths/program_path.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/support/build_paths.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

constexpr uint32_t kFlashBase = 0x80000;

std::string FirmwareFixture(const std::string& name) {
  return std::string(test::kTestDataFolder) + "/firmware/" + name;
}

// The drive answers, and runs a firmware that it did not boot from flash (bit 3 clear).
class TreeAppFormFirmwareTest : public testing::Test, public test::TreeAppFormFixture {
 protected:
  TreeAppFormFirmwareTest() { drive_.Memory().SetStatusWords({0xC000, 0x2A, 2, 3}); }

  // Chooses "Software ...", whose file dialog the test expects, and runs the loop until ended
  // holds. The status service takes the request at once only between its polls, and the clock
  // that would bring the next poll stands still.
  void Install(TTreeAppForm& window, const std::function<bool()>& ended) {
    const TStatusService& status = Status(window);
    RunUntil([&status] { return status.PollState() == TStatusService::plIdle; });
    window.SetupAct->Update();
    ASSERT_TRUE(window.SetupAct->Enabled());
    window.SetupAct->Execute();
    RunUntil(ended);
  }
  static TStatusService& Status(TTreeAppForm& window) {
    return dynamic_cast<TStatusService&>(window.CurrentDevice()->GetService("StatusService"));
  }
  bool ResetRequested() const {
    for (const std::string& request : Requests()) {
      if (request == "22") return true;
    }
    return false;
  }
};

TEST_F(TreeAppFormFirmwareTest, TheDriveRunsTheInstalledFirmwareAfterANewLogin) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    TStatusService& status = Status(window);
    run_.dialogs.ExpectFileDialog(ProgramPath(FirmwareFixture("sim_fw_2.h86")));
    run_.dialogs.ExpectMessage("The firmware sim_fw_2.h86 is installed; the drive restarts with it.",
                               mrOk);
    Install(window, [&] {
      return !run_.dialogs.Messages().empty() && status.PollState() == TStatusService::plIdle;
    });
    window.LogoutAct->Execute();
    TDeviceManager& devices = MainForm->System().DeviceManager();
    RunUntil([&] { return devices.GetDeviceCount() == 0; });
    ExpectLogin("service", "s2");
    window.LoginAct->Execute();
    RunUntil([&] {
      return MainForm->IsReady() && devices.GetDeviceCount() == 1 &&
             devices.GetDeviceAtIndex(0).State() == dsStarted;
    });
    TDevice& device = devices.GetDeviceAtIndex(0);
    EXPECT_EQ(dynamic_cast<TVeskService&>(device.GetService("VeskService")).FirmwareName(),
              "TAV Sim FW 2.0");
    EXPECT_TRUE(dynamic_cast<TStatusService&>(device.GetService("StatusService")).PartInstalled(0));
  });
}

TEST_F(TreeAppFormFirmwareTest, AFailedInstallationShowsTheScriptsErrorAndWritesNothing) {
  std::ifstream good(FirmwareFixture("sim_fw_2.h86"), std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(good), {}};
  // The checksum of the 100th data record, on line 101.
  size_t line_end = 0;
  for (int line = 0; line < 101; ++line) line_end = text.find("\r\n", line_end) + 2;
  char& checksum = text[line_end - 3];
  checksum = checksum == '0' ? '1' : '0';
  run_.data_home.WriteFile("broken.h86", text);
  LoginThen("service", "s2", [&](TTreeAppForm& window) {
    Settle(window);
    run_.dialogs.ExpectFileDialog(ProgramPath(run_.data_home.Path("broken.h86")));
    run_.dialogs.ExpectMessage("Runtime error: Line 101: wrong checksum.", mrOk);
    Install(window, [this] { return !run_.dialogs.Messages().empty(); });
    EXPECT_EQ(drive_.Memory().Flash(kFlashBase, 4), std::string(4, '\xFF'));
    EXPECT_FALSE(ResetRequested());
  });
}

// Files the drive cannot take: each is refused with its reason before anything is written.
TEST_F(TreeAppFormFirmwareTest, AFileTheDriveCannotTakeIsRefusedWhole) {
  const struct {
    const char* name;
    const char* text;
    const char* message;
  } refused[] = {
      {"config.gr3", ":00000001FF\r\n",
       "config.gr3 holds no firmware for this drive, which takes Intel HEX files"},
      {"low.h86", ":020000040007F3\r\n:0400000001020304F2\r\n:00000001FF\r\n",
       "Line 2: the address 70000h lies below the flash of the drive."},
      {"odd.h86", ":020000040008F2\r\n:03000000010203F7\r\n:00000001FF\r\n",
       "The data from 80000h do not fill whole words of 2 bytes."},
      {"cut.h86", ":020000040008F2\r\n:0400000001020304F2\r\n",
       "The file ends before its end record."},
      {"type.h86", ":020000060008F0\r\n:00000001FF\r\n", "Line 1: record type 6 is not supported."},
  };
  LoginThen("service", "s2", [&](TTreeAppForm& window) {
    Settle(window);
    size_t shown = 0;
    for (const auto& file : refused) {
      SCOPED_TRACE(file.name);
      run_.data_home.WriteFile(file.name, file.text);
      run_.dialogs.ExpectFileDialog(ProgramPath(run_.data_home.Path(file.name)));
      run_.dialogs.ExpectMessage(file.message, mrOk);
      ++shown;
      Install(window, [&] { return run_.dialogs.Messages().size() == shown; });
    }
    EXPECT_EQ(drive_.Memory().Flash(kFlashBase, 4), std::string(4, '\xFF'));
    EXPECT_FALSE(ResetRequested());
  });
}

}  // namespace
}  // namespace tav
