// Firmware installation through Controller > Download > Software ...: the status service runs
// the program folder's installation script PackInst\Load.sct with the chosen Intel HEX file,
// which checks it, asks the user whether it goes to the drive, stops the firmware, writes the
// file to flash and resets the drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/status/status_service.h"
#include "device/vesk/vesk_service.h"
#include "runtime/msg_dlg_types.h"
#include "runtime/text/format.h"
#include "script/paths/program_path.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/sim/drive_layout.h"
#include "tests/sim/firmware_image.h"
#include "tests/support/build_paths.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

constexpr uint32_t kFlashBase = 0x80000;

std::string FirmwareFixture(const std::string& name) {
  return std::string(test::kTestDataFolder) + "/firmware/" + name;
}

// The drive answers, and runs a firmware that it did not boot from flash (bit 3 clear).
class FirmwareInstallation : public test::TreeAppFormFixture {
 protected:
  explicit FirmwareInstallation(const sim::DriveLayout& layout = {})
      : TreeAppFormFixture(layout) {
    drive_.Memory().SetStatusWords({0xC000, 0x2A, 2, 3});
  }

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
  bool ResetRequested() const { return Requested("22"); }
  bool StopRequested() const { return Requested("21"); }
  bool Requested(const std::string& request) const {
    const std::vector<std::string> requests = Requests();
    return std::find(requests.begin(), requests.end(), request) != requests.end();
  }
};

class TreeAppFormFirmwareTest : public testing::Test, public FirmwareInstallation {};

// The same on drives whose addresses count bytes and on those whose addresses count words.
class TreeAppFormFirmwareMemoryTest : public testing::TestWithParam<sim::MemoryKind>,
                                      public FirmwareInstallation {
 protected:
  TreeAppFormFirmwareMemoryTest() : FirmwareInstallation(GetParam().layout) {}
};

INSTANTIATE_TEST_SUITE_P(Kinds, TreeAppFormFirmwareMemoryTest,
                         testing::ValuesIn(sim::MemoryKinds()),
                         [](const auto& kind) { return std::string(kind.param.name); });

TEST_F(TreeAppFormFirmwareTest, TheDriveRunsTheInstalledFirmwareAfterANewLogin) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    TStatusService& status = Status(window);
    run_.dialogs.ExpectFileDialog(ProgramPath(FirmwareFixture("sim_fw_2.h86")));
    run_.dialogs.ExpectMessage("Install sim_fw_2.h86 on ", mrYes);
    run_.dialogs.ExpectMessage("The firmware sim_fw_2.h86 is installed; the drive restarts with it.",
                               mrOk);
    Install(window, [&] {
      return run_.dialogs.Messages().size() == 2 && status.PollState() == TStatusService::plIdle;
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

// A HEX file's addresses are the drive's: a record goes on the run in hand only where that run's
// bytes end. An image of 1024 bytes at the flash base, then 16 bytes at the address 16 after its
// last record's: on a drive of words the last record spans 8 addresses, which leaves a gap.
TEST_P(TreeAppFormFirmwareMemoryTest, EachRecordLandsAtItsAddress) {
  struct Tail {
    uint32_t address;
    size_t gap;  // erased bytes between the image and the tail
  };
  const Tail tail_at = std::map<std::string, Tail>{{"Bytes", {kFlashBase + 1024, 0}},
                                                   {"Words", {kFlashBase + 504 + 16, 16}}}
                           .at(GetParam().name);
  const sim::DriveLayout& layout = GetParam().layout;
  const std::string image = sim::FirmwareImage::Make("TAV Sim FW 3.0", std::string(980, 'x'));
  const std::string tail = "after the image.";
  std::string hex = sim::IntelHex(image, kFlashBase, layout);
  hex.erase(hex.rfind(':'));  // its end record
  hex += sim::IntelHex(tail, tail_at.address, layout);
  run_.data_home.WriteFile("fw3.h86", hex);
  LoginThen("service", "s2", [&](TTreeAppForm& window) {
    Settle(window);
    TStatusService& status = Status(window);
    run_.dialogs.ExpectFileDialog(ProgramPath(run_.data_home.Path("fw3.h86")));
    run_.dialogs.ExpectMessage("Install fw3.h86 on ", mrYes);
    run_.dialogs.ExpectMessage("The firmware fw3.h86 is installed", mrOk);
    Install(window, [&] {
      return run_.dialogs.Messages().size() == 2 && status.PollState() == TStatusService::plIdle;
    });
    EXPECT_TRUE(drive_.Memory().Flash(kFlashBase, image.size()) == image);
    EXPECT_EQ(drive_.Memory().Flash(tail_at.address, tail.size()), tail);
    EXPECT_EQ(drive_.Memory().Flash(kFlashBase + 512, tail_at.gap),
              std::string(tail_at.gap, '\xFF'));
  });
}

// The test drive's tree gives a flash of 1 MB from its base: the flash ends at 180000h where an
// address counts a byte, at 100000h where it counts a word of two bytes. A record that reaches one
// word past the end is refused before anything goes to the drive; one that ends there is written.
TEST_P(TreeAppFormFirmwareMemoryTest, TheFlashsEndBoundsTheFile) {
  const sim::DriveLayout& layout = GetParam().layout;
  const uint32_t flash_end = std::map<std::string, uint32_t>{{"Bytes", 0x180000},
                                                             {"Words", 0x100000}}
                                 .at(GetParam().name);
  const uint32_t last_word = layout.AddressOf(layout.ByteOf(flash_end) - 2);
  run_.data_home.WriteFile("past.h86", sim::IntelHex("pastword", last_word, layout));
  run_.data_home.WriteFile("last.h86", sim::IntelHex("lw", last_word, layout));
  LoginThen("service", "s2", [&](TTreeAppForm& window) {
    Settle(window);
    TStatusService& status = Status(window);
    run_.dialogs.ExpectFileDialog(ProgramPath(run_.data_home.Path("past.h86")));
    run_.dialogs.ExpectMessage(Format("past.h86, line 2: the data at %Xh reach past the end of the "
                                      "flash of the drive at %Xh.",
                                      last_word, flash_end),
                               mrOk);
    Install(window, [this] { return run_.dialogs.Messages().size() == 1; });
    EXPECT_FALSE(StopRequested());
    EXPECT_EQ(drive_.Memory().Flash(last_word, 2), std::string(2, '\xFF'));
    run_.dialogs.ExpectFileDialog(ProgramPath(run_.data_home.Path("last.h86")));
    run_.dialogs.ExpectMessage("Install last.h86 on ", mrYes);
    run_.dialogs.ExpectMessage("The firmware last.h86 is installed", mrOk);
    Install(window, [&] {
      return run_.dialogs.Messages().size() == 3 && status.PollState() == TStatusService::plIdle;
    });
    EXPECT_EQ(drive_.Memory().Flash(last_word, 2), "lw");
  });
}

// The refusal names the file and its line, as a warning of the window that started it, not as a
// fault of the program.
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
    run_.dialogs.ExpectMessage("broken.h86, line 101: wrong checksum.", mrOk);
    Install(window, [this] { return !run_.dialogs.Messages().empty(); });
    EXPECT_EQ(run_.dialogs.Messages().back(), "broken.h86, line 101: wrong checksum.");
    EXPECT_EQ(run_.dialogs.MessageCaptions().back(), window.Caption());
    EXPECT_EQ(drive_.Memory().Flash(kFlashBase, 4), std::string(4, '\xFF'));
    EXPECT_FALSE(StopRequested());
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
       "low.h86, line 2: the address 70000h lies below the flash of the drive."},
      {"odd.h86", ":020000040008F2\r\n:03000000010203F7\r\n:00000001FF\r\n",
       "odd.h86, line 2: 3 bytes fill no whole data words of 2 bytes."},
      {"cut.h86", ":020000040008F2\r\n:0400000001020304F2\r\n",
       "cut.h86 ends before its end record."},
      {"type.h86", ":020000060008F0\r\n:00000001FF\r\n",
       "type.h86, line 1: record type 6 is not supported."},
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
    EXPECT_FALSE(StopRequested());
    EXPECT_FALSE(ResetRequested());
  });
}

}  // namespace
}  // namespace tav
