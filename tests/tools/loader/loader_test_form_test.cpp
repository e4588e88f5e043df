/*
 * Operates the loader test form by its edit fields and buttons and checks the log, the dialog and
 * the simulated drive's flash. The fixture logs in and connects the form to the loader service;
 * Load then enters a file name, clicks the button and pumps the main scheduler until the form's
 * client is idle. Tests that interfere with a running job do so in the each_step callback, which
 * runs inside that pumping. After a broken or aborted firmware download, ExpectNoNewFirmware
 * resets the drive and looks at its memory directly.
 */
#include "tools/loader/loader_test_form.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "comm/client/login_telegrams.h"
#include "comm/client/vesk_interface_implementation.h"

#include "runtime/exception.h"
#include "script/paths/program_path.h"
#include "tests/device/vesk/vesk_service_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/pump.h"
#include "tests/support/temp_folder.h"
#include "tools/loader/loader_service.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace tav {
namespace {

// The test form connected to the loader service of "BOX1", logged in as SERVICE to a drive that
// runs the firmware "TAV Sim FW 1.0".
class LoaderTestFormTest : public testing::Test, public test::VeskServiceFixture {
 protected:
  LoaderTestFormTest() {
    manager_.RegisterDeviceService("LoaderService", ServiceClassOf<TLoaderService>());
    // The password and the firmware name have to be in the drive before Login below, which uses
    // this password.
    line_.drive.Memory().SetParameter(0x0CC5, "service");
    line_.drive.Memory().SetFirmwareName("TAV Sim FW 1.0");
    service_ = &dynamic_cast<TLoaderService&>(
        Login("SERVICE", "service", {}, "Loader").GetService("LoaderService"));
    form_.Edit1->SetText("BOX1");
    // Comes after the login, so that the device named in Edit1 exists when the form connects to
    // it.
    form_.BtConnect->Click();
  }

  // Loads the file and steps the main scheduler until the job has ended, calling each_step at
  // every step.
  void Load(const std::string& path, const std::function<void()>& each_step = nullptr) {
    form_.EdFileName->SetText(path);
    form_.BtLoad->Click();
    // A fatal failure here leaves only Load; the calling test goes on, and its own checks run
    // afterwards.
    ASSERT_TRUE(test::PumpUntil(
        main_.Scheduler(),
        [&] {
          if (each_step) each_step();
          return form_.Client()->State() == lcIdle;
        },
        60000));
  }
  // Resets the drive through the connection, then logs out and in again; the new connection.
  TBasicVeskService& RebootAndLogin() {
    TDevice& device = service_->Device();
    // A second interface on the same connection. ResetDevice only starts the reset, so OnDone has
    // to be set before it and the scheduler pumped until it is called.
    TVeskInterfaceImplementation reset(Vesk(device));
    bool done = false;
    reset.OnDone = [&done](TVeskInterface&) { done = true; };
    reset.ResetDevice();
    EXPECT_TRUE(test::PumpUntil(main_.Scheduler(), [&] { return done; }, 10000));
    EXPECT_TRUE(ShutDown(device));
    // Ends the life of device and its service: service_ is not set again, so callers go on with
    // the returned connection.
    manager_.DestroyDevice(device);
    return Vesk(Login("SERVICE", "service", {}, "Loader"));
  }
  // After a reset, which goes to the drive by hand as a hung-up line carries no request, the
  // drive boots no firmware: its name is erased and bits 3 to 5 are clear.
  void ExpectNoNewFirmware() {
    sim::DriveMemory& memory = line_.drive.Memory();
    // The expected reply is the request's code followed by status 0. The explicit length 2 keeps
    // the zero byte in the string.
    ASSERT_EQ(memory.Answer("\x22"), std::string("\x22\0", 2));
    const std::string name = memory.Ram(FirmwareNameAddress(0x20), 32);
    // The name comes straight from RAM without a telegram's head, so two zero bytes are put before
    // it for ReadFirmwareName.
    EXPECT_EQ(ReadFirmwareName(std::string(2, '\0') + name), "");
    EXPECT_EQ(memory.StatusWords()[0] & 0x0038, 0);
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    const TStrings& items = service_->Dialog().ListBox->Items();
    for (int i = 0; i < items.Count(); ++i) lines.push_back(items[i]);
    return lines;
  }
  static std::string Fixture(const std::string& name) {
    return std::string(test::kTestDataFolder) + "/firmware/" + name;
  }
  // Binary mode keeps the '\r' at the line ends, which the broken-file test searches for. A file
  // that cannot be opened gives an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  std::string Write(const std::string& name, const std::string& text) {
    folder_.WriteFile(name, text);
    return folder_.Path(name);
  }

  // Built after the base class that holds manager_ and destroyed before it, so the form's
  // reference to the manager stays valid.
  TLoaderTestForm form_{nullptr, manager_};
  TLoaderService* service_ = nullptr;
  test::TTempFolder folder_;
};

TEST_F(LoaderTestFormTest, AFileIsWrittenToFlashAndTheDialogSaysSo) {
  Load(Fixture("records20.h86"));
  EXPECT_EQ(Log(), std::vector<std::string>{"file successfully loaded."});
  EXPECT_EQ(service_->Dialog().ProgressBar->Position(), 100);
  EXPECT_EQ(service_->Dialog().Button->Caption(), "Close");
  std::string expected;
  // The cast keeps the low byte: i = 37 gives 259, stored as 03h.
  for (int i = 0; i < 540; ++i) expected += static_cast<char>(i * 7);
  EXPECT_EQ(line_.drive.Memory().Flash(0x90000, 540), expected);
}

TEST_F(LoaderTestFormTest, ANewFirmwareRunsAfterTheRebootAndANewLogin) {
  Load(Fixture("sim_fw_2.h86"));
  EXPECT_EQ(Log(), std::vector<std::string>{"file successfully loaded."});
  EXPECT_EQ(service_->Dialog().ProgressBar->Position(), 100);
  EXPECT_EQ(service_->Dialog().Button->Caption(), "Close");
  EXPECT_EQ(RebootAndLogin().FirmwareName(), "TAV Sim FW 2.0");
  // Bit 3 is one of the bits that ExpectNoNewFirmware requires to be clear.
  EXPECT_TRUE(line_.drive.Memory().StatusWords()[0] & 0x0008);
}

// A download that breaks at the tenth block write (32): the drive stays silent from it on,
// refuses it with 05h, or the line is hung up there. The job's window logs which block of which
// drive's flash failed, with the drive's error text.
enum class TBrokenLine { kSilent, kRefused, kHungUp };

struct BrokenDownload {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  TBrokenLine fault;
  const char* result;  // the log's line after the plug-in error; nullptr for any
};

class LoaderBrokenDownloadTest : public LoaderTestFormTest,
                                 public testing::WithParamInterface<BrokenDownload> {};

TEST_P(LoaderBrokenDownloadTest, EndsWithThePluginErrorAndLeavesNoNewFirmware) {
  const TBrokenLine fault = GetParam().fault;
  // Counts in the drive's command handler and is read in the pumping loop, so it is atomic in case
  // these run on different threads. It stays 0 for kRefused, where the drive does the counting.
  std::atomic<int> writes = 0;
  sim::DriveModel& drive = line_.drive;
  if (fault == TBrokenLine::kRefused) {
    drive.SetRefusedAt(0x32, 10, 5);
  } else {
    drive.SetCommand(0x32, [&](const std::string& request) -> std::optional<std::string> {
      // Nine writes are answered as usual; the tenth and later ones get no reply at all.
      if (++writes < 10) return drive.Memory().Answer(request);
      return std::nullopt;
    });
  }
  bool hung_up = false;
  Load(Fixture("sim_fw_2.h86"), [&] {
    if (fault == TBrokenLine::kHungUp && writes >= 10 && !hung_up) {
      line_.line.Hangup();
      hung_up = true;
    }
    // The clock moves on only once the drive stays silent: before, a loaded machine's slow
    // answer would time out at an earlier request.
    const bool silent = fault == TBrokenLine::kSilent && writes >= 10;
    // Each step passes one whole reply time, so the time-out comes without real waiting.
    if (silent || hung_up) clock_.Advance(line_.server.Timeouts().reply_ms);
  });
  const std::vector<std::string> log = Log();
  // Fatal, because the lines below index log[0] and log[1].
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "*** ERROR: plugin error ***");
  if (GetParam().result) {
    EXPECT_EQ(log[1], GetParam().result);
  }
  EXPECT_EQ(service_->Dialog().Caption(), "Load Hex-File");  // the job's window
  EXPECT_EQ(service_->Dialog().Button->Caption(), "Close");

  ExpectNoNewFirmware();
}

INSTANTIATE_TEST_SUITE_P(
    AtTheTenthBlockWrite, LoaderBrokenDownloadTest,
    testing::Values(
        BrokenDownload{"Silent", TBrokenLine::kSilent,
                       "The flash of BOX1 on COM1 could not be written at 080600h: Time out: No "
                       "response from controller"},
        BrokenDownload{"Refused", TBrokenLine::kRefused,
                       "The flash of BOX1 on COM1 could not be written at 080600h: Vesk error: 5 "
                       "(the drive refused it)"},
        BrokenDownload{"HungUp", TBrokenLine::kHungUp, nullptr}),
    [](const testing::TestParamInfo<BrokenDownload>& param) {
      return std::string(param.param.name);
    });

TEST_F(LoaderTestFormTest, ABrokenFileEndsWithAFormatErrorAndItsRecordNeverReachesTheDrive) {
  const std::string good = Read(Fixture("records20.h86"));
  // 14h is 20 data bytes and 012Ch is offset 300, so 15 records of 20 bytes come before it.
  const size_t middle = good.find(":14012C00");  // the 16th data record
  ASSERT_NE(middle, std::string::npos);
  const std::string record = good.substr(middle, good.find('\r', middle) - middle);
  struct Case {
    const char* name;
    std::string text;
  };
  std::string wrong_sum = record;
  // Swaps the last digit for a different one that is still a hex digit, so that just the checksum
  // is wrong.
  wrong_sum.back() = wrong_sum.back() == '0' ? '1' : '0';
  // Each text spoils one thing. The type 02 record has a correct checksum: 02 + 02 + 10h = 14h,
  // and 100h - 14h = ECh. The cut text ends after 20 characters of the record, in the middle of a
  // data byte.
  const std::vector<Case> cases = {
      {"lower case", good.substr(0, middle) + ":14012C00a" + record.substr(10) + good.substr(middle + record.size())},
      {"type 02", good.substr(0, middle) + ":020000021000EC" + good.substr(middle + record.size())},
      {"wrong checksum", good.substr(0, middle) + wrong_sum + good.substr(middle + record.size())},
      {"count beyond its digits", good.substr(0, middle) + ":FF" + record.substr(3) + good.substr(middle + record.size())},
      {"cut", good.substr(0, middle + 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(Write("broken.h86", c.text));
    EXPECT_EQ(Log(), std::vector<std::string>{"format error in hex file."});
    // 0x90000 + 0x12C is where the record would have gone; its 20 bytes must still read FFh.
    EXPECT_EQ(line_.drive.Memory().Flash(0x9012C, 20), std::string(20, '\xFF'));
  }
}

TEST_F(LoaderTestFormTest, AbortEndsTheJobAndLeavesNoNewFirmware) {
  bool pressed = false;
  Load(Fixture("sim_fw_2.h86"), [&] {
    const std::string action = service_->Dialog().EdAction->Text();
    // "Line Nr. " has 9 characters, so the number starts at index 9. The prefix is tested first
    // because stoi throws on text without a number. The test is >= 100, as a step may miss the
    // exact line.
    if (!pressed && action.starts_with("Line Nr. ") && std::stoi(action.substr(9)) >= 100) {
      service_->Dialog().Button->Click();  // "Abort"
      // Clicks once only: after the job the same button reads "Close".
      pressed = true;
    }
  });
  EXPECT_TRUE(pressed);
  EXPECT_EQ(Log(), std::vector<std::string>{"file loading aborted by user."});
  EXPECT_EQ(service_->Dialog().Button->Caption(), "Close");
  ExpectNoNewFirmware();
}

TEST_F(LoaderTestFormTest, LoadDuringAJobBeepsAndTheJobGoesOn) {
  TApplication application;
  form_.EdFileName->SetText(Fixture("records20.h86"));
  form_.BtLoad->Click();
  // Nothing is pumped between the clicks, so the first job is still under way at the second.
  form_.BtLoad->Click();
  EXPECT_EQ(dynamic_cast<TRecordingDesktop&>(application.Desktop()).Beeps(), 1);
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [&] { return form_.Client()->State() == lcIdle; }));
  EXPECT_EQ(Log(), std::vector<std::string>{"file successfully loaded."});
}

TEST_F(LoaderTestFormTest, ClosingTheDeviceDisconnectsTheForm) {
  ASSERT_TRUE(ShutDown(service_->Device()));
  // service_ must not be used from here on; the checks below ask the form alone.
  manager_.DestroyDevice(service_->Device());
  EXPECT_FALSE(form_.Client()->Connected());
  EXPECT_FALSE(form_.BtLoad->Enabled());
  EXPECT_TRUE(form_.BtConnect->Enabled());
}

TEST_F(LoaderTestFormTest, AMissingFileStartsNoJob) {
  form_.EdFileName->SetText("/no/such/file.h86");
  EXPECT_THROW(
      {
        try {
          form_.BtLoad->Click();
        } catch (const Exception& error) {
          EXPECT_STREQ(error.what(), "file with name '/no/such/file.h86' doesn't exist");
          // Rethrown so that EXPECT_THROW checks the type, after the text was checked here.
          throw;
        }
      },
      Exception);
  EXPECT_EQ(form_.Client()->State(), lcIdle);
}

}  // namespace
}  // namespace tav
