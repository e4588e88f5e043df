/*
 * Tests the status service against a simulated drive: how it turns polled status words into device
 * state, and how it handles lost or exchanged drives, firmware start and stop, setups and
 * shutdown. A typical test opens a device with a given word, changes the drive or calls the
 * service, and pumps the main scheduler until the effect shows. It then compares the word, the
 * model image, the log or the requests the drive received. Requests are often taken once
 * beforehand, so that those of the startup do not count.
 */
#include "device/status/status_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "comm/client/vesk_link_requests.h"
#include "comm/client/vesk_server_domain.h"
#include "device/forms/connection_lost_dlg.h"
#include "device/model/model_item.h"
#include "device/services/service_client.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/remote/kx_remote_node.h"
#include "runtime/remote/kx_remote_server.h"
#include "runtime/text/format.h"
#include "tests/device/status/status_service_fixture.h"
#include "tests/support/hex_text.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

class StatusServiceTest : public testing::Test, public test::StatusServiceFixture {
 protected:
  int Image(TDevice& device) { return device.ModelItem().ImageIndex(); }
  // The program folder becomes one whose installation script logs the drive's name and the file
  // it is given, and refuses the file "bad.H86".
  void UseLoggingInstallationScript() {
    std::filesystem::create_directory(program_.Path("PackInst"));
    program_.WriteFile("PackInst/Load.sct",
                       "[B /File exch def DeviceName log File log\n"
                       "  File 'bad.H86' eq [B 'the drive refused the firmware' raise ] if ]");
    // This replaces the storage manager, so the tests call it before they open their device.
    UseProgramFolder(program_.Path(""));
  }
  // What the task runtime reported of the status service's steps.
  Strings Reported() const {
    const std::string task = " - StatusService";
    Strings reported;
    for (const std::string& line : LinesOf("[0000] ***INFO: ")) {
      // LinesOf has cut the prefix and this cuts the task name, so "[0000] ***INFO: text -
      // StatusService" becomes "text". Lines that scripts log lack the suffix and are left out.
      if (line.ends_with(task)) reported.push_back(line.substr(0, line.size() - task.size()));
    }
    return reported;
  }
  // The requests since the last call, polls left out.
  Strings TakeRequestsBesidesPolls() {
    Strings requests;
    for (const std::string& request : TakeRequests()) {
      // How many polls fall between two steps depends on the pumping, so tests that pump through
      // polls compare the other requests alone.
      if (request != "03 00") requests.push_back(request);
    }
    return requests;
  }

  test::TTempFolder program_;
};

TEST_F(StatusServiceTest, PollsEvery500MsAndPausesFor2000MsByDefault) {
  // The base fixture's Create is called directly, which leaves status_ null. Nothing is pumped
  // here, so the clock does not need it.
  TDevice& device = VeskServiceFixture::Create("GUEST", "", {}, "Status");
  EXPECT_EQ(Status(device).Times().PollPeriod, 500);
  EXPECT_EQ(Status(device).Times().Pause, 2000);
}

TEST_F(StatusServiceTest, TheFirstPollStartsTheServiceWithTheDrivesWord) {
  TDevice& device = Open(0xC038);
  ASSERT_TRUE(Opened());
  EXPECT_EQ(device.State(), dsStarted);
  TStatusService& status = Status(device);
  EXPECT_EQ(status.GetServiceStatus(), ssStarted);
  // 0xC038 is 0x8000 + 0x4000 + 0x0038. The running bit is 0x4000, which StopFirmware clears
  // further down; the starting bit 0x0400 is not set here.
  EXPECT_EQ(status.StatusWord(), 0xC038u);
  EXPECT_TRUE(status.DeviceOnline() && status.FirmwareRunning() && status.PartInstalled(2));
  EXPECT_FALSE(status.PartRunning(0) || status.PartInstalled(3) || status.FirmwareStarting());
  EXPECT_EQ(Image(device), 119);
}

TEST_F(StatusServiceTest, EachStatusWordShowsItsImageWithOneUpdatePerChange) {
  TDevice& device = Open(0xC038);
  ASSERT_TRUE(Opened());
  TStatusService& status = Status(device);
  int updates = 0;
  TServiceClient client;
  client.OnUpdate = [&updates](TServiceClient&) { ++updates; };
  // The client connects after the start, so the change made by the first poll is not counted.
  client.Connect(status.Provider());
  const struct {
    uint16_t word;
    // Neighbouring words must differ, and the first must differ from the opening 0xC038: an equal
    // word brings no update and the wait below would fail. The last case returns to the opening
    // word and its image 119.
    int image;
  } cases[] = {{0xE038, 121}, {0x8400, 122}, {0x8000, 120}, {0x0000, 87}, {0xC038, 119}};
  int expected_updates = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    SetWords(c.word);
    // The word alone is not enough to wait for, since the update may reach the client later. In
    // the first case this waits for updates to pass 0; after two more polls the count must still
    // be exactly 1.
    ASSERT_TRUE(PumpUntil([&] { return status.StatusWord() == c.word && updates > expected_updates; }));
    EXPECT_EQ(Image(device), c.image);
    ASSERT_TRUE(Polls(device, 2));  // an equal word changes nothing
    EXPECT_EQ(updates, ++expected_updates);
  }
}

TEST_F(StatusServiceTest, ASilentDriveIsConnectionLostUntilItAnswersAgain) {
  TDevice& device = Open(0x8000);
  ASSERT_TRUE(Opened());
  TStatusService& status = Status(device);
  line_.drive.SetSilent(true);
  // The second argument lets the clock run while the drive leaves a request unanswered. Without it
  // the clock would stand still and the poll could not time out.
  ASSERT_TRUE(PumpUntil([&] { return device.DeviceType() == dtConnectionLost; }, true));
  EXPECT_EQ(status.StatusWord(), 1u);
  EXPECT_TRUE(status.NoResponse());
  EXPECT_EQ(Image(device), 88);
  EXPECT_EQ(device.GetDeviceVar("DeviceType"), "Connection Lost");
  // The word is set while the drive is still silent, so the first poll it answers already carries
  // 0xC038.
  SetWords(0xC038);
  line_.drive.SetSilent(false);
  ASSERT_TRUE(PumpUntil([&] { return status.StatusWord() == 0xC038u; }));
  EXPECT_EQ(device.DeviceType(), dtOnline);
  EXPECT_EQ(Image(device), 119);
}

// The drive is reached through the remote link, served by a server of this process: once the
// link has closed, the polls get no answer, as those of a silent drive.
TEST_F(StatusServiceTest, ADriveBehindALinkThatClosesIsConnectionLost) {
  auto server = std::make_unique<TKxRemoteServer>();
  // Port 0 lets the system pick a free port, which Port() then tells the link.
  server->Listen("0", "100");
  const TVeskLinkRequests protocol("127.0.0.1", line_.server.Timeouts());
  TKxRemoteNode link;
  link.Connect("22", std::to_string(server->Port()), "127.0.0.1", protocol);
  VeskServerDomain = 22;
  // The global points at a local object, so it has to be cleared before link goes out of scope.
  VeskServerLink = &link;
  TDevice& device = Open(0x8000);
  bool lost = false;
  // A plain if and not an ASSERT, which would return at once and leave the two globals set for
  // later tests. Both outcomes are checked after the globals are reset.
  if (Opened()) {
    server.reset();
    // No time_out is needed: the closed link itself ends the polls, so no reply time has to pass.
    lost = PumpUntil([&] { return device.DeviceType() == dtConnectionLost; });
    EXPECT_TRUE(Status(device).NoResponse());
    EXPECT_EQ(Image(device), 88);
    EXPECT_TRUE(ShutDown(device));  // the logout gets the link's end for an answer
  }
  VeskServerLink = nullptr;
  VeskServerDomain = 0;
  EXPECT_TRUE(Opened());
  EXPECT_TRUE(lost);
}

TEST_F(StatusServiceTest, ADriveThatCannotTellItsStatusKeepsTheWordAndIsPolledOn) {
  TDevice& device = Open(0xC038);
  ASSERT_TRUE(Opened());
  TStatusService& status = Status(device);
  Strings words;
  TServiceClient client;
  client.OnUpdate = [&](TServiceClient&) { words.push_back(Format("%.4X", status.StatusWord())); };
  client.Connect(status.Provider());
  // Two polls come back with status 0xEC instead of a word. Had either of them changed the word or
  // raised an update, words would hold more than the single "8000".
  line_.drive.Memory().SetPollStatus(0xEC, 2);
  SetWords(0x8000);  // answered after the two
  ASSERT_TRUE(PumpUntil([&] { return status.StatusWord() == 0x8000u && !words.empty(); }));
  EXPECT_EQ(words, Strings{"8000"});
  EXPECT_EQ(device.DeviceType(), dtOnline);
}

TEST_F(StatusServiceTest, AnotherDriveAsksTheUserWhoRetriesOrGoesOffline) {
  TApplication application;
  TScriptedDialogs dialogs;
  application.SetDialogs(&dialogs);
  Strings messages;
  // Returns a handler that notes the dialog's message and then clicks Retry for mrRetry, or Go
  // Offline for any other result.
  const auto answer = [&messages](int result) {
    return [&messages, result](TForm& form) {
      auto& dialog = dynamic_cast<TConnectionLostDlg&>(form);
      messages.push_back(dialog.MsgLabel->Caption());
      (result == mrRetry ? dialog.RetryBtn : dialog.GoOfflineBtn)->Click();
    };
  };
  // The first dialog is answered with Retry. The drive still has the other identity then, so the
  // service asks again, and the second answer takes the device offline.
  dialogs.ExpectModal("ConnectionLostDlg", answer(mrRetry));
  dialogs.ExpectModal("ConnectionLostDlg", answer(mrCancel));
  TDevice& device = Open(0x8000);
  ASSERT_TRUE(Opened());
  TStatusService& status = Status(device);
  ASSERT_TRUE(Polls(device, 1));
  TakeRequests();
  // The word stays 0x8000 and only the identity changes, from the fixture's default 0x2A to 0x2B,
  // so the identity alone must bring up the dialog.
  SetWords(0x8000, 0x2B);
  ASSERT_TRUE(PumpUntil([&] { return device.DeviceType() == dtOffline && !status.DeviceOnline(); }));
  // The parentheses choose the count constructor: two equal messages, one for each dialog.
  EXPECT_EQ(messages, Strings(2, "COM1: Device has changed! Please reconnect the original device."));
  EXPECT_EQ(status.StatusWord(), 0u);
  EXPECT_EQ(Image(device), 87);
  EXPECT_EQ(TakeRequestsBesidesPolls(), Strings{});  // closed without a logout
  EXPECT_FALSE(Vesk(device).Opened());
  EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(StatusServiceTest, TheDeviceChangesItsTypeOnlyOnceAllItsServicesRun) {
  TApplication application;
  TScriptedDialogs dialogs;
  application.SetDialogs(&dialogs);
  dialogs.ExpectModal("ConnectionLostDlg",
                      [](TForm& form) { dynamic_cast<TConnectionLostDlg&>(form).GoOfflineBtn->Click(); });
  SetWords(0x8000);
  TDevice& device = Create("StatusThenBusy");
  // Service "B" does not finish until the test tells it to, so the test cannot wait for the whole
  // device to start. It waits for the status service alone.
  device.StartupServices(nullptr);
  TStatusService& status = Status(device);
  ASSERT_TRUE(PumpUntil([&] { return status.GetServiceStatus() == ssStarted; }));
  line_.drive.SetSilent(true);
  // The word becomes 1 as for any silent drive, but the device is still starting and its type
  // stays dtOnline, as checked below.
  ASSERT_TRUE(PumpUntil([&] { return status.StatusWord() == 1; }, true));
  SetWords(0x8000, 0x2B);
  line_.drive.SetSilent(false);
  // Verify reports a dialog that is still expected, so an empty text means that the user has been
  // asked and has answered.
  ASSERT_TRUE(PumpUntil([&] { return dialogs.Verify().empty(); }));
  EXPECT_EQ(status.StatusWord(), 0x8000u);
  EXPECT_EQ(device.State(), dsStarting);  // the user's go-offline waits for the device
  EXPECT_EQ(device.DeviceType(), dtOnline);
  EXPECT_EQ(Errors(), Strings{});
  // With the last service running the device counts as started, and the go-offline that was held
  // back now takes effect.
  Fake(device, "B").Finish();
  ASSERT_TRUE(PumpUntil([&] { return device.DeviceType() == dtOffline && status.StatusWord() == 0; }));
  EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(StatusServiceTest, TheMessageNamesTheDrivesLink) {
  const struct {
    TInterfaceType link;
    const char* port;
    const char* prefix;
  } cases[] = {{itRS232, "COM1", "COM1: "},
               {itCAN, "CAN", "ID 5 on CAN: "},
               {itEthernet, "ETH", "IP Address: 192.168.0.10: "}};
  for (const auto& c : cases) {
    // Node number and address are set in every case, so the interface type alone decides which of
    // them the prefix names. 0xC0A8000A reads byte by byte as 192, 168, 0 and 10.
    TDevice& device = manager_.CreateDevice(c.port, "Online");
    device.SetDeviceVar("PortName", c.port);
    device.InterfaceType = c.link;
    device.NodeNumber = 5;
    device.IPAddress = 0xC0A8000A;
    EXPECT_EQ(LinkPrefix(device), c.prefix);
  }
}

TEST_F(StatusServiceTest, GoOfflineLogsOutAndClosesTheDevice) {
  TDevice& device = Open(0x8000);
  ASSERT_TRUE(Opened());
  TakeRequests();
  Status(device).GoOffline();
  ASSERT_TRUE(PumpUntil([&] { return Status(device).StatusWord() == 0; }));
  EXPECT_EQ(device.DeviceType(), dtOffline);
  EXPECT_FALSE(Vesk(device).Opened());
  // "02" is the logout. A device closed because its drive was exchanged sends none, as the test
  // with the two dialogs shows.
  EXPECT_EQ(TakeRequestsBesidesPolls(), Strings{"02"});
  EXPECT_EQ(Status(device).StatusWord(), 0u);
  EXPECT_EQ(Image(device), 87);
}

TEST_F(StatusServiceTest, StopFirmwareClearsTheRunningBitAtItsAnswer) {
  TDevice& device = Open(0xC038);
  ASSERT_TRUE(Opened());
  TStatusService& status = Status(device);
  ASSERT_TRUE(Polls(device, 1));
  TakeRequests();
  status.StopFirmware();
  ASSERT_TRUE(PumpUntil([&] { return !status.FirmwareRunning(); }));
  // Polls are not filtered out here. Their absence shows that the answer to "21" cleared the bit
  // and not a later poll: 0xC038 without 0x4000 is 0x8038.
  EXPECT_EQ(TakeRequests(), Strings{"21"});
  EXPECT_EQ(status.StatusWord(), 0x8038u);
}

TEST_F(StatusServiceTest, StartFirmwareWithAPartInstalledStartsItAndSetsTheStartingBit) {
  TDevice& device = Open(0x8008);
  ASSERT_TRUE(Opened());
  TStatusService& status = Status(device);
  ASSERT_TRUE(Polls(device, 1));
  TakeRequests();
  status.StartFirmware();
  ASSERT_TRUE(PumpUntil([&] { return status.FirmwareStarting(); }));
  ASSERT_TRUE(PumpUntil([&] { return status.PollState() == TStatusService::plIdle; }));
  // As with the stop, no poll is in the list, so the starting bit comes from the answer to "20":
  // 0x8008 with 0x0400 added is 0x8408.
  EXPECT_EQ(TakeRequests(), Strings{"20"});
  EXPECT_EQ(status.StatusWord(), 0x8408u);
}

TEST_F(StatusServiceTest, StartFirmwareWithoutFirmwareTellsTheUserAndSendsNothing) {
  TDevice& device = Open(0x8000);
  ASSERT_TRUE(Opened());
  ASSERT_TRUE(Polls(device, 1));
  TakeRequests();
  Status(device).StartFirmware();
  // Two full polls give a wrongly sent start request the time to reach the drive before the list
  // is compared.
  ASSERT_TRUE(Polls(device, 2));
  EXPECT_EQ(TakeRequestsBesidesPolls(), Strings{});
  EXPECT_EQ(boxes_, Strings{"The controller has no firmware to start."});
  EXPECT_EQ(LinesOf("[0001] ***WARNING: "),
            Strings{"There is not executable firmware on the controller!"});
}

TEST_F(StatusServiceTest, StartFirmwareWithAProgramStartAddressStartsIt) {
  TDevice& device = Open(0x8000);
  ASSERT_TRUE(Opened());
  // The word 0x8000 has no part installed, so the start address alone must allow the start. The
  // same text in the test before is empty, and there the start is refused.
  Module(device).ProgramStartAddr = "0x8000";
  ASSERT_TRUE(Polls(device, 1));
  TakeRequests();
  Status(device).StartFirmware();
  ASSERT_TRUE(PumpUntil([&] { return Status(device).FirmwareRunning(); }));
  EXPECT_EQ(TakeRequestsBesidesPolls(), Strings{"20"});
}

TEST_F(StatusServiceTest, AStartAddressThatIsNoNumberIsReportedOnceAndPollingGoesOn) {
  TDevice& device = Open(0x8000);
  ASSERT_TRUE(Opened());
  Module(device).ProgramStartAddr = "start";
  TakeRequests();
  Status(device).StartFirmware();
  // Several polls pass so that a start request left pending would be tried again and reported a
  // second time.
  ASSERT_TRUE(Polls(device, 3));
  EXPECT_EQ(TakeRequestsBesidesPolls(), Strings{});
  EXPECT_EQ(Reported(), Strings{"'start' is not a valid integer value"});
}

TEST_F(StatusServiceTest, ASetupRunsTheInstallationScriptAndPollingResumesWhenItEnds) {
  UseLoggingInstallationScript();
  TDevice& device = Open(0x8000);
  ASSERT_TRUE(Opened());
  // The log holds other information lines too, so this keeps just the two that the script writes:
  // the drive's name BOX1 and the file.
  const auto logged = [this] {
    Strings lines;
    for (const std::string& line : LinesOf("[0000] ***INFO: ")) {
      if (line == "BOX1" || line.ends_with(".H86")) lines.push_back(line);
    }
    return lines;
  };
  Strings reported;
  for (const char* file : {"fw.H86", "bad.H86"}) {
    SCOPED_TRACE(file);
    Status(device).RequestSetup(file, 0,
                                [&reported](const std::string& text) { reported.push_back(text); });
    // In the second round the last entry is still "fw.H86" until the script has logged "bad.H86",
    // so the wait cannot end on the first round's lines.
    ASSERT_TRUE(PumpUntil([&] { return !logged().empty() && logged().back() == file; }));
    ASSERT_TRUE(Polls(device, 2));
  }
  EXPECT_EQ(logged(), (Strings{"BOX1", "fw.H86", "BOX1", "bad.H86"}));
  // The script's refusal goes to the window that asked, as the script said it.
  EXPECT_EQ(reported, Strings{"the drive refused the firmware"});
  EXPECT_EQ(boxes_, Strings{});
}

TEST_F(StatusServiceTest, TheInstallationScriptComesFromTheProgramFolderOnly) {
  UseLoggingInstallationScript();
  TDevice& device = Open(0x8000);
  ASSERT_TRUE(Opened());
  test::TTempFolder folder;
  std::filesystem::create_directory(folder.Path("PackInst"));
  folder.WriteFile("PackInst/Load.sct", "[B 'the current folder' log ]");
  const std::filesystem::path previous = std::filesystem::current_path();
  // The current folder holds a script of the same relative path, which would run if the service
  // looked there.
  std::filesystem::current_path(folder.Path(""));
  Status(device).RequestSetup("fw.H86", 0);
  const auto logged = [this](const char* text) {
    const Strings lines = LinesOf("[0000] ***INFO: ");
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  };
  // Either script ends the wait, so a wrong choice shows in the checks below and not as a timeout.
  // The result is asserted after the current folder is restored, because that setting belongs to
  // the whole process and the temporary folder is deleted at the end.
  const bool ended = PumpUntil([&] { return logged("fw.H86") || logged("the current folder"); });
  std::filesystem::current_path(previous);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(logged("fw.H86"));
  EXPECT_FALSE(logged("the current folder"));
  ASSERT_TRUE(Polls(device, 1));  // the script has ended and freed itself
}

TEST_F(StatusServiceTest, ASetupFileOfAnotherKindIsReportedOnce) {
  TDevice& device = Open(0x8000);
  ASSERT_TRUE(Opened());
  Status(device).RequestSetup("fw.hex", 0);
  ASSERT_TRUE(Polls(device, 3));
  // The message gives the extension in capitals although the file was named "fw.hex".
  EXPECT_EQ(Reported(), Strings{"TStatusService.Setup: unknown file extension .HEX"});
}

TEST_F(StatusServiceTest, WithoutAModuleServiceTheServiceFails) {
  TDevice& device = Create("StatusWithoutModule");
  // The failed service does not hold up the device: the start still ends and the state becomes
  // dsStarted.
  ASSERT_TRUE(Start(device));
  EXPECT_EQ(Status(device).GetServiceStatus(), ssError);
  EXPECT_EQ(Errors(), (Strings{"couldn't start status service: a required device service is missing",
                               "Service StatusService not started!"}));
  EXPECT_EQ(device.State(), dsStarted);
}

TEST_F(StatusServiceTest, AServiceTheFirmwareLacksIsNotAvailable) {
  TDevice& device = Create();
  // Create is used and not Open, because the answer must be set before the services start.
  Module(device).Available = false;
  ASSERT_TRUE(Start(device));
  EXPECT_EQ(Status(device).GetServiceStatus(), ssNotAvailable);
}

TEST_F(StatusServiceTest, AnOfflineDeviceStartsWithoutPolling) {
  TDevice& device = Create("StatusOffline");
  ASSERT_TRUE(Start(device));
  EXPECT_EQ(Status(device).GetServiceStatus(), ssStarted);
  EXPECT_EQ(Status(device).PollState(), TStatusService::plIdle);
  EXPECT_TRUE(line_.drive.Requests().empty());
}

TEST_F(StatusServiceTest, AShutDownWithoutAPollInFlightStopsAtOnce) {
  TDevice& device = Open(0x8000);
  ASSERT_TRUE(Opened());
  TStatusService& status = Status(device);
  // Polls returns with the service in plIdle, so no request is waiting when the shutdown begins.
  ASSERT_TRUE(Polls(device, 1));
  ASSERT_TRUE(ShutDown(device));
  EXPECT_EQ(status.GetServiceStatus(), ssStopped);
}

TEST_F(StatusServiceTest, AShutDownWithAPollInFlightStopsAtItsAnswer) {
  TDevice& device = Open(0x8000);
  ASSERT_TRUE(Opened());
  TStatusService& status = Status(device);
  // The drive holds the polls from here on; the test goes on once one waits in it, which a
  // count of the requests could not tell from a poll that came just before and was answered.
  std::mutex lock;
  // The handler runs on the drive's thread while the test pumps on its own, so held and holding
  // are touched only under lock.
  std::condition_variable released;
  bool holding = true;
  bool held = false;
  line_.drive.SetCommand(0x03, [&](const std::string& request) -> std::optional<std::string> {
    std::unique_lock guard(lock);
    held = true;
    // Waiting gives up the lock, so the test can read held and later clear holding while the drive
    // is blocked here.
    released.wait(guard, [&] { return !holding; });
    return line_.drive.Memory().Answer(request);
  });
  const auto release = [&] {
    std::lock_guard guard(lock);
    holding = false;
    released.notify_all();
  };
  // Whatever fails, the drive's thread goes on, or the test could never end.
  const struct TReleaseAtEnd {
    decltype(release)& release_drive;
    ~TReleaseAtEnd() { release_drive(); }
  } release_at_end{release};
  ASSERT_TRUE(PumpUntil([&] {
    std::lock_guard guard(lock);
    return held;
  }));
  bool stopped = false;
  device.ShutDownServices([&stopped](TDevice&) { stopped = true; });
  // The held poll keeps the service in ssStopping long enough to be seen. The clock stands still
  // while a request is in flight, so the poll cannot time out and end the shutdown early.
  const bool stopping = PumpUntil([&] { return status.GetServiceStatus() == ssStopping; });
  release();
  ASSERT_TRUE(stopping);
  ASSERT_TRUE(PumpUntil([&] { return stopped; }));
  EXPECT_EQ(status.GetServiceStatus(), ssStopped);
}

}  // namespace
}  // namespace tav
