// The program run without windows as the CLIENT of another instance's server, which serves the
// sample drive of a drive simulator. The server is the program's own remote server, in the
// test's process; it listens on port 8000 of a loopback address of its own, so that other runs on
// the machine do not meet it there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/forms/main_form.h"
#include "comm/server/vesk_server.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/status/status_service.h"
#include "device/vesk/vesk_service.h"
#include "runtime/remote/kx_remote_server.h"
#include "runtime/tasks/kx_task.h"
#include "tests/app/program_run.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/pump.h"
#include "tests/support/silent_peer.h"
#include "ui/application.h"

namespace tav {
namespace {

// An address of 127.0.0.0/8 outside 127.0.0.x, which other tests take.
std::string LoopbackAddressOfItsOwn() {
  std::random_device random;
  const auto part = [&](unsigned low, unsigned high) {
    return std::to_string(std::uniform_int_distribution<unsigned>(low, high)(random));
  };
  return "127." + part(1, 254) + "." + part(0, 255) + "." + part(1, 254);
}

// The request of a text parameter's read (88h) of UPID 1000, the drive's name.
constexpr uint8_t kReadName = 0x88;
bool ReadsTheName(const std::string& request) {
  return request.size() >= 4 && static_cast<uint8_t>(request[0]) == kReadName &&
         request.substr(2, 2) == "\xE8\x03";
}

class RemoteClientTest : public ::testing::Test {
 protected:
  RemoteClientTest() {
    std::filesystem::create_directories(run_.UserFile(""));
    run_.data_home.WriteFile(run_.UserFolder() + "ViewConfig.ini",
                             "[D /SerialPorts [D /COM1 '" + line_.DevicePath() + "' ] ]");
  }

  // Runs the client of the server on host_ with the script; its exit status.
  int RunClient(const std::string& script_text, const std::function<void()>& when_ready = {}) {
    run_.data_home.WriteFile("client.sct", script_text);
    return run_.Run({"CLIENT", host_, "-NoForm", "-NoAuto",
                     "-Script:" + run_.data_home.Path("client.sct")},
                    when_ready);
  }
  // A text of the link's end, as a regular expression in which HOST stands for the server's
  // host, followed by the hour and minute it ended at and what to do.
  testing::Matcher<std::string> LinkEnd(std::string pattern) const {
    std::string host = host_;
    for (size_t dot = host.find('.'); dot != std::string::npos; dot = host.find('.', dot + 2)) {
      host.insert(dot, "\\");
    }
    pattern.replace(pattern.find("HOST"), 4, host);
    return testing::MatchesRegex(pattern +
                                 "[0-2][0-9]:[0-5][0-9]; start the program again to reach it");
  }
  testing::Matcher<std::string> LinkClosed(const std::string& before = "") const {
    return LinkEnd(before + "The link to the server HOST was closed at ");
  }

  // The server of the client's host, in the test's process.
  std::unique_ptr<TKxRemoteServer> Serve() const {
    TKxRemoteServerSettings settings;
    settings.listen_address = host_;
    auto server = std::make_unique<TKxRemoteServer>(settings);
    server->Listen("8000", "100");
    return server;
  }
  // Stops the server once the client, ready, has read the drive's name twice, and before_stop
  // has returned; whether the reads came.
  std::thread StopAfterReads(std::unique_ptr<TKxRemoteServer>& server,
                             const std::atomic<bool>& ready, std::atomic<bool>& reads_came,
                             std::function<void()> before_stop = {}) {
    return std::thread([this, &server, &ready, &reads_came, before_stop] {
      reads_came = test::WaitUntil(
          [&] {
            const std::vector<std::string> requests = drive_.Requests();
            return ready && std::count_if(requests.begin(), requests.end(), ReadsTheName) >= 2;
          },
          120000);
      if (before_stop) before_stop();
      server.reset();
    });
  }

  const std::string host_ = LoopbackAddressOfItsOwn();
  test::TProgramRun run_{{}, test::TProgramRun::ShippedProgramFolder()};
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
  sim::SampleDrive sample_{drive_, test::TProgramRun::ShippedProgramFolder() + "Firmware"};
};

// A login as SERVICE on COM1 of the server's machine, then what follows.
std::string ClientScript(const std::string& after_login = "") {
  return "[B\n"
         "  /drive Device def\n"
         "  'PortName' 'COM1' 'UserName' 'SERVICE' 'Password' 'service' 3 'SIM' 'TavrioOnline'\n"
         "  drive.CreateDevice\n" +
         after_login + "]\n";
}

// The drive's name read through the script class "ParameterService" again and again until a read
// fails, which ends the script with that error.
const std::string kReadUntilAnError =
    "  /parameters ParameterService def\n"
    "  'SIM' parameters.Connect\n"
    "  [B parameters.PrepareUpdate 1000 parameters.UpdateParameter parameters.ExecuteUpdate "
    "] loop\n";

// The same every 50 ms, until a read fails, which ends the script without an error.
const std::string kReadUntilAFailure =
    "  /parameters ParameterService def\n"
    "  'SIM' parameters.Connect\n"
    "  [B 50 wait\n"
    "    [B parameters.PrepareUpdate 1000 parameters.UpdateParameter parameters.ExecuteUpdate\n"
    "       false ] [B pop true ] tryexcept\n"
    "    [B exitloop ] if\n"
    "  ] loop\n";

// Then a second login, on COM2, and a read of the first drive's name that is not caught.
const std::string kLoginAndReadAgain =
    "  /second Device def\n"
    "  'PortName' 'COM2' 'UserName' 'SERVICE' 'Password' 'service' 3 'SIM2' 'TavrioOnline'\n"
    "  second.CreateDevice\n"
    "  parameters.PrepareUpdate 1000 parameters.UpdateParameter parameters.ExecuteUpdate\n";

// The server stops while a read waits for the drive's answer: the read fails with the link's
// end, and the run ends with status 1.
TEST_F(RemoteClientTest, AServerThatStopsUnderAReadingClientEndsItsRunWithTheLinksEnd) {
  auto server = Serve();
  std::atomic<bool> ready = false, reads_came = false, read_waits = false;
  // Once the client reads, the drive falls silent at its next read, which the server then waits
  // for as long as the test takes; the server stops meanwhile.
  std::thread stopper = StopAfterReads(server, ready, reads_came, [&] {
    drive_.SetSilentFrom(kReadName, 1);
    read_waits = test::WaitUntil([&] { return drive_.LastRequestUnanswered(); });
  });
  const int status = RunClient(ClientScript(kReadUntilAnError), [&] {
    TVeskServer& vesk_server = MainForm->System().VeskServer();
    vesk_server.Perform([&vesk_server] { vesk_server.Timeouts().reply_ms = 600000; });
    ready = true;
  });
  stopper.join();
  ASSERT_TRUE(reads_came && read_waits);
  EXPECT_EQ(status, 1);
  // The link's end, and the read's error; the device's end through the link has nothing to tell.
  const std::string read_failed = "\\[client\\.sct, 7\\] Runtime error: UPID 1000 is not read: ";
  EXPECT_THAT(run_.dialogs.Messages(),
              testing::UnorderedElementsAre(LinkClosed(), LinkClosed(read_failed)));
}

// The drives are lost before the user is told, and the scheduler goes on while the message waits
// for its answer.
TEST_F(RemoteClientTest, AClosedLinkMarksEveryDriveLostBeforeTheUserIsTold) {
  auto server = Serve();
  std::atomic<bool> ready = false, reads_came = false;
  std::thread stopper = StopAfterReads(server, ready, reads_came);
  std::unique_ptr<TKxTask> ticker;  // steps on the main scheduler as long as it runs
  int ticks = 0;
  bool lost_when_told = false;
  bool scheduler_ran = false;
  run_.dialogs.ExpectMessage("was closed", mrOk, [&] {
    TDeviceManager& devices = MainForm->System().DeviceManager();
    lost_when_told = devices.GetDeviceCount() == 1;
    for (int32_t i = 0; i < devices.GetDeviceCount(); ++i) {
      TDevice& device = devices.GetDeviceAtIndex(i);
      const auto& status = dynamic_cast<const TStatusService&>(device.GetService("StatusService"));
      lost_when_told = lost_when_told && device.DeviceType() == dtConnectionLost &&
                       status.NoResponse() && !status.DeviceOnline();
    }
    const int before = ticks;
    scheduler_ran = test::RunUntilBounded([&] { return ticks > before; });
    ticker.reset();  // before the run's end takes its scheduler
  });
  const int status = RunClient(ClientScript(kReadUntilAFailure), [&] {
    ticker = std::make_unique<TKxTask>("Ticker");
    ticker->OnExecute = [&ticks](TKxTask& task) {
      ++ticks;
      task.Sleep(10);
    };
    ticker->Start();
    ready = true;
  });
  stopper.join();
  ASSERT_TRUE(reads_came);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(lost_when_told);
  EXPECT_TRUE(scheduler_ran);
  EXPECT_EQ(run_.dialogs.Verify(), "");
}

// Once the link has ended, a login through it and a read of a drive behind it name that end, what
// happened and when, and add no box of their own: the program told it once.
TEST_F(RemoteClientTest, AfterTheLinksEndALoginAndAReadNameItWithoutABoxOfTheirOwn) {
  auto server = Serve();
  std::atomic<bool> ready = false, reads_came = false;
  std::thread stopper = StopAfterReads(server, ready, reads_came);
  std::string second_login;
  const int status = RunClient(ClientScript(kReadUntilAFailure + kLoginAndReadAgain), [&] {
    RequireApplication().AddIdleHandler([&] {
      TDeviceManager& devices = MainForm->System().DeviceManager();
      if (!second_login.empty() || !devices.DeviceExists("SIM2")) return true;
      const TDeviceService& connection = devices.GetDevice("SIM2").GetService("VeskService");
      if (connection.GetServiceStatus() == ssError) {
        second_login = dynamic_cast<const TVeskService&>(connection).ErrorText();
      }
      return true;
    });
    ready = true;
  });
  stopper.join();
  ASSERT_TRUE(reads_came);
  EXPECT_EQ(status, 1);
  EXPECT_THAT(second_login, LinkClosed());
  EXPECT_THAT(run_.dialogs.Messages(),
              testing::UnorderedElementsAre(
                  LinkClosed(), LinkClosed("\\[client\\.sct, [0-9]+\\] Runtime error: UPID 1000 "
                                           "is not read: ")));
}

// A peer that takes the connection and never answers: once the login's first request has had
// its time, the link ends, naming the server, which ends the login and the run with status 1.
TEST_F(RemoteClientTest, AServerThatNeverAnswersEndsTheLoginAndTheRun) {
  test::SilentPeer server(host_, 8000);
  EXPECT_EQ(RunClient(ClientScript()), 1);
  EXPECT_THAT(run_.dialogs.Messages(),
              testing::ElementsAre(LinkEnd("The server HOST did not answer within 2 s, so the link "
                                           "to it was closed at ")));
  EXPECT_TRUE(drive_.Requests().empty());
}

}  // namespace
}  // namespace tav
