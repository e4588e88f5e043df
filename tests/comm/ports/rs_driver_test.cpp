#include "comm/ports/rs_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "comm/ports/comm_port.h"
#include "comm/ports/serial_device_paths.h"
#include "runtime/tasks/thread_manager.h"
#include "runtime/exception.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/message_loop.h"
#include "runtime/message_dlg_handler.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/debug_capture.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

using namespace std::chrono_literals;
using Bytes = std::string;

// Keeps work posted from other threads (message boxes) until the test runs it.
class PostedWork : public TMessageLoop {
 public:
  void AddIdleHandler(std::function<bool()>) override {}
  void Wake() override {}
  void Post(std::function<void()> work) override {
    std::lock_guard guard(lock_);
    work_.push_back(std::move(work));
  }
  bool IsLoopThread() const override { return std::this_thread::get_id() == thread_; }
  void Run() {
    std::vector<std::function<void()>> work;
    {
      std::lock_guard guard(lock_);
      work.swap(work_);
    }
    for (auto& w : work) w();
  }

 private:
  std::mutex lock_;
  std::vector<std::function<void()>> work_;
  const std::thread::id thread_ = std::this_thread::get_id();
};

// "COM3" leads to the simulator. The scheduler is stepped by the test's own thread, which so
// plays the driver's scheduler thread.
class RsDriverTest : public ::testing::Test {
 protected:
  RsDriverTest() {
    test::CreateMessaging();
    SetMessageLoop(&loop_);
    SetMessageDlgHandler([this](const std::string& text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) {
      shown_.push_back(text);
      return mrOk;
    });
    SetSerialDevicePath("COM3", line_.DevicePath());
    driver_.SetOpenDelay(0);
    driver_.SetByteGap(5000);  // pieces of a frame may come far apart on a loaded machine
  }
  ~RsDriverTest() override {
    driver_.Close();
    SetSerialDevicePath("COM3", "");
    SetMessageDlgHandler(nullptr);
    SetMessageLoop(nullptr);
  }

  void OpenAndClaim() {
    driver_.Open(scheduler_, manager_);
    ASSERT_EQ(driver_.SetChannel(0, [this](uint8_t channel, const Bytes& telegram) {
      EXPECT_EQ(channel, 0);
      EXPECT_EQ(std::this_thread::get_id(), test_thread_);
      received_.push_back(telegram);
    }), prOK);
  }
  bool ReceiveCount(size_t count) {
    return test::PumpUntil(scheduler_, [&] { return received_.size() >= count; });
  }
  // Steps the scheduler a while to see that nothing more comes.
  void Settle() { test::PumpUntil(scheduler_, [] { return false; }, 100); }

  PostedWork loop_;
  std::vector<std::string> shown_;
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
  TKxScheduler scheduler_;
  TThreadManager manager_{"VeskServer"};
  TRsDriver driver_{3, kRsDefaultBaudRate};
  std::vector<Bytes> received_;
  const std::thread::id test_thread_ = std::this_thread::get_id();
};

TEST_F(RsDriverTest, DefaultsOfThePortsTheProgramOffers) {
  TRsDriver last(kRsPortCount, kRsDefaultBaudRate);
  EXPECT_EQ(last.BaudRate(), 38400);
  EXPECT_EQ(last.PortNumber(), 8);
  EXPECT_EQ(last.OpenDelay(), 250);
  EXPECT_EQ(last.ByteGap(), 100);
  EXPECT_EQ(last.ReopenInterval(), 1000);
  EXPECT_EQ(last.ChannelCount(), 1);
  EXPECT_EQ(last.TypeName(), "Generic");
}

TEST_F(RsDriverTest, ATelegramGoesOutInOneFrame) {
  OpenAndClaim();
  EXPECT_EQ(driver_.Send(0, "\x01"), prOK);
  ASSERT_TRUE(drive_.WaitForRequests(1));  // the frame is logged before its request
  EXPECT_EQ(line_.Frames(), std::vector<Bytes>{"\xA5\x01\x01\x01"});
  EXPECT_EQ(drive_.Requests(), std::vector<Bytes>{"\x01"});
}

TEST_F(RsDriverTest, AReplyReachesChannelZeroWholeAfterGarbageAndInPieces) {
  drive_.SetCommand(0x01, [](const Bytes&) { return Bytes("\x01\x02\x03"); });
  const std::function<void()> faults[] = {
      [] {},
      [this] { line_.SetLeadingGarbage(Bytes("\x00\x13\xFF\x01", 4)); },
      [this] { line_.SetSplitWrites(2, 20); },
  };
  OpenAndClaim();
  for (const auto& fault : faults) {
    received_.clear();
    fault();
    ASSERT_EQ(driver_.Send(0, "\x01"), prOK);
    ASSERT_TRUE(ReceiveCount(1));
    EXPECT_EQ(received_, std::vector<Bytes>{"\x01\x02\x03"});
    line_.SetLeadingGarbage("");
    line_.SetSplitWrites(0, 0);
  }
}

TEST_F(RsDriverTest, ControlCharactersPassUnchanged) {
  OpenAndClaim();
  const Bytes telegram("\x0D\x0A\x11\x13\x03", 5);
  line_.WriteRaw(sim::PtyTransport::Frame(telegram));
  ASSERT_TRUE(ReceiveCount(1));
  EXPECT_EQ(received_[0], telegram);
}

TEST_F(RsDriverTest, ABadCheckSumIsShownDeliversNothingAndTheNextFrameArrives) {
  drive_.SetCommand(0x07, [](const Bytes& request) { return request; });
  OpenAndClaim();
  line_.WriteRaw(Bytes("\xA5\x02\x00\x01\x02", 5));
  line_.SetBadChecksums(1);
  ASSERT_EQ(driver_.Send(0, "\x07"), prOK);  // its reply comes with the sum 8
  ASSERT_TRUE(drive_.WaitForRequests(1));
  ASSERT_EQ(driver_.Send(0, "\x07"), prOK);
  ASSERT_TRUE(ReceiveCount(1));
  Settle();
  EXPECT_EQ(received_, std::vector<Bytes>{"\x07"});
  EXPECT_TRUE(shown_.empty());  // posted, not shown on the port thread
  loop_.Run();
  EXPECT_EQ(shown_, (std::vector<std::string>{"Check sum error! 0(3)", "Check sum error! 8(7)"}));
}

TEST_F(RsDriverTest, ASilentDriveAnswersNothing) {
  drive_.SetCommand(0x01, [](const Bytes& request) { return request; });
  drive_.SetSilent(true);
  OpenAndClaim();
  ASSERT_EQ(driver_.Send(0, "\x01"), prOK);
  ASSERT_TRUE(drive_.WaitForRequests(1));
  Settle();
  EXPECT_TRUE(received_.empty());
}

TEST_F(RsDriverTest, AnEmptyFrameDoesNotSwallowTheNextByte) {
  OpenAndClaim();
  line_.WriteRaw(Bytes("\xA5\x00\x00", 3) + sim::PtyTransport::Frame("\x05"));
  ASSERT_TRUE(ReceiveCount(2));
  EXPECT_EQ(received_, (std::vector<Bytes>{"", "\x05"}));
}

TEST_F(RsDriverTest, APauseWithinAFrameDropsIt) {
  test::DebugCapture capture;  // the receiver traces the bytes it takes
  driver_.SetByteGap(50);
  OpenAndClaim();
  line_.WriteRaw(Bytes("\xA5\x03\x06\x01", 4));  // the rest of it is lost
  // The pause counts from when the receiver took the first data byte, however late that was.
  ASSERT_TRUE(test::WaitUntil([&] {
    loop_.Run();  // lines of the port thread are handed to the loop
    const std::vector<std::string> lines = capture.Lines();
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("TRsDriver.Receive: DataSize: 3") != std::string::npos;
    });
  }));
  std::this_thread::sleep_for(100ms);  // twice the gap
  line_.WriteRaw(sim::PtyTransport::Frame("\x01\x02"));
  ASSERT_TRUE(ReceiveCount(1));
  EXPECT_EQ(received_, std::vector<Bytes>{"\x01\x02"});
}

TEST_F(RsDriverTest, ChannelClaimsAndSendsGiveTheirResults) {
  auto handler = [](uint8_t, const Bytes&) {};
  EXPECT_EQ(driver_.Send(0, "\x01"), prPortNotOpen);
  driver_.Open(scheduler_, manager_);
  EXPECT_EQ(driver_.SetChannel(0, handler), prOK);
  EXPECT_EQ(driver_.SetChannel(0, handler), prChannelInUse);
  EXPECT_EQ(driver_.SetChannel(1, handler), prChannelOutOfRange);
  EXPECT_EQ(driver_.Send(1, "\x01"), prChannelOutOfRange);
  EXPECT_EQ(driver_.SetChannel(0, nullptr), prOK);
  EXPECT_EQ(driver_.SetChannel(0, handler), prOK);
}

TEST_F(RsDriverTest, AWriteTheLineDoesNotTakeReportsSendingFailed) {
  OpenAndClaim();
  line_.Hangup();
  EXPECT_EQ(driver_.Send(0, "\x01"), prSendFailed);
}

TEST_F(RsDriverTest, AFailedOpeningLeavesNothingOpen) {
  SetSerialDevicePath("COM3", "/nonexistent/tty");
  EXPECT_THROW(driver_.Open(scheduler_, manager_), Exception);
  EXPECT_FALSE(driver_.IsOpen());
  // The last step fails when the port thread has no place left: the port closes again.
  SetSerialDevicePath("COM3", line_.DevicePath());
  std::vector<TThreadClient*> clients;
  for (size_t i = 0; i < TThreadManager::kMaxClients; ++i) {
    clients.push_back(&manager_.NewThreadClient(nullptr));
  }
  try {
    driver_.Open(scheduler_, manager_);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TThreadManager.NewThreadClient: maximum of clients reached");
  }
  EXPECT_FALSE(driver_.IsOpen());
  clients.back()->Release();
  TCommPort other;
  other.SetPortName("COM3");
  other.OpenPort(manager_);  // nobody holds the line
  other.ClosePort();
  OpenAndClaim();  // and the driver can open later
  EXPECT_TRUE(driver_.IsOpen());
  for (size_t i = 0; i + 1 < clients.size(); ++i) clients[i]->Release();
}

TEST_F(RsDriverTest, ClosingReturnsToTheStartBaudRateAndReopeningWorks) {
  driver_.SetBaudRate(115200);
  OpenAndClaim();
  driver_.Close();
  EXPECT_EQ(driver_.BaudRate(), kRsDefaultBaudRate);
  EXPECT_EQ(driver_.Send(0, "\x01"), prPortNotOpen);
  OpenAndClaim();
  line_.WriteRaw(sim::PtyTransport::Frame("\x09"));
  ASSERT_TRUE(ReceiveCount(1));
}

// A line that goes away (a USB adapter pulled; here the simulator's line ends, and its path with
// it) fails every send until a line is back on the mapped path, which the driver then opens again
// by itself.
TEST_F(RsDriverTest, ALineThatGoesIsOpenedAgainOnceItsPathIsBack) {
  test::TTempFolder folder;
  const std::string path = folder.Path("ttyCOM3");
  auto line = std::make_unique<sim::PtyTransport>(drive_, path);
  SetSerialDevicePath("COM3", path);
  driver_.SetReopenInterval(10);
  OpenAndClaim();
  line->WriteRaw(sim::PtyTransport::Frame("\x09"));
  ASSERT_TRUE(ReceiveCount(1));
  line.reset();
  EXPECT_EQ(driver_.Send(0, "\x01"), prSendFailed);
  Settle();  // tries to open it again fail meanwhile
  EXPECT_EQ(driver_.Send(0, "\x01"), prSendFailed);
  line = std::make_unique<sim::PtyTransport>(drive_, path);
  ASSERT_TRUE(test::PumpUntil(scheduler_, [&] { return driver_.Send(0, "\x02") == prOK; }));
  ASSERT_TRUE(ReceiveCount(2));  // the drive's answer comes back on the new line
  EXPECT_EQ(line->Frames(), std::vector<Bytes>{"\xA5\x01\x02\x02"});
  EXPECT_EQ(received_.back(), Bytes("\x02\x00", 2));
}

TEST_F(RsDriverTest, DebugModeTracesTheHeaderAndTheData) {
  test::DebugCapture capture;
  OpenAndClaim();
  line_.WriteRaw(Bytes("\x00", 1) + sim::PtyTransport::Frame("\x01\x02"));
  ASSERT_TRUE(ReceiveCount(1));
  loop_.Run();  // lines of the port thread are handed to the loop
  std::vector<std::string> traces;
  for (const std::string& line : capture.Lines()) {
    if (line.find("TRsDriver.Receive") == std::string::npos) continue;
    traces.push_back(line.substr(0, line.find(" - ") + 3));  // without the time stamp
  }
  EXPECT_EQ(traces, (std::vector<std::string>{
                        "[0000] ***INFO: TRsDriver.Receive: A5 - ",
                        "[0000] ***INFO: TRsDriver.Receive: 02 - ",
                        "[0000] ***INFO: TRsDriver.Receive: 03 - ",
                        "[0000] ***INFO: TRsDriver.Receive: DataSize: 2 - ",
                    }));
}

}  // namespace
}  // namespace tav
