// A drive's line that goes (a USB adapter pulled; here the simulator's line ends) while requests
// wait for it: the server answers each at once with the port's failure, whatever their time-outs,
// and nothing of them reaches the drive that comes back on the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "comm/gateway/vp1_driver.h"
#include "comm/ports/rs_driver.h"
#include "comm/ports/serial_device_paths.h"
#include "comm/ports/vesk_ports.h"
#include "comm/server/vesk_server.h"
#include "tests/comm/fake_port_driver.h"
#include "tests/comm/request_lines.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/sim/vp1_drive.h"
#include "tests/support/debug_capture.h"
#include "tests/support/manual_timer_clock.h"
#include "tests/support/message_client.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

using Bytes = std::string;
using test::HexBytes;
using test::Line;

constexpr int32_t kReopenInterval = 100;

// The drive behind "COM1" on a path of the test's own, which a drive started again takes as a USB
// adapter's device path comes back when it is plugged in again. The clock stands still: a reply
// that comes at all comes without any time-out.
class LineLostTest : public ::testing::Test {
 protected:
  LineLostTest() {
    SetSerialDevicePath("COM1", path_);
    RegisterVeskPorts(server_);
    auto& driver = static_cast<TRsDriver&>(*server_.GetPortDriver("COM1"));
    driver.SetOpenDelay(0);
    driver.SetByteGap(5000);  // a loaded machine may pause within a frame
    driver.SetReopenInterval(kReopenInterval);
    client_ = std::make_unique<test::MessageClient>();
  }
  ~LineLostTest() override { SetSerialDevicePath("COM1", ""); }

  std::string Open(const std::string& port) {
    return client_->Request(kVeskCommandNode, "OpenDevice\t" + port + "\t0\t0\t5", 1);
  }
  // The replies to that many messages, in the order they came.
  std::vector<std::string> Replies(size_t count) {
    std::vector<std::string> replies;
    while (replies.size() < count) {
      auto reply = client_->Next();
      if (!reply) break;
      replies.push_back(reply->text);
    }
    return replies;
  }
  // Once the port has opened the line back on its path: what a request of id gets then.
  std::string RequestOnceBack(uint8_t id, const Bytes& telegram) {
    std::string reply;
    clock_.AdvanceUntil(kReopenInterval, [&] {
      reply = client_->Request(kVeskRequestNode, Line(id, 0, telegram));
      return reply != std::to_string(id) + "\t8F";
    });
    return reply;
  }

  test::ManualTimerClock clock_;
  test::MessagingCreated messaging_;
  test::DebugCapture debug_;
  test::TTempFolder folder_;
  const std::string path_ = folder_.Path("ttyCOM1");
  sim::DriveModel drive_;
  std::unique_ptr<sim::PtyTransport> line_ = std::make_unique<sim::PtyTransport>(drive_, path_);
  TVeskServer server_;
  std::unique_ptr<test::MessageClient> client_;
};

// The request at the drive and the one that waits to own the device, as a window's transfer and
// the status poll behind it.
TEST_F(LineLostTest, TheRequestInFlightAndTheOneQueuedEndAtOnce) {
  drive_.SetSilent(true);
  ASSERT_EQ(Open("COM1"), "OpenDevice\tOK\t0");
  client_->Send(kVeskRequestNode, Line(1, 0, "\x31"));
  client_->Send(kVeskRequestNode, Line(2, 0, "\x03"));
  ASSERT_TRUE(drive_.WaitForRequests(1));
  ASSERT_TRUE(test::WaitUntil([&] { return server_.RepliesAwaited() == 1; }));
  line_->Hangup();
  std::vector<std::string> replies = Replies(2);
  std::sort(replies.begin(), replies.end());
  EXPECT_EQ(replies, (std::vector<std::string>{"1\t8F", "2\t8F"}));
  EXPECT_EQ(server_.RepliesAwaited(), 0);
  EXPECT_EQ(drive_.Requests(), std::vector<Bytes>{"\x31"});
}

// A transfer's blocks in one message: the block at the drive and those after it end with the
// port's failure, and the drive started again on the line gets none of them.
TEST_F(LineLostTest, TheRestOfACutTransferNeverReachesTheDriveThatComesBack) {
  drive_.SetCommand(0x31, [](const Bytes&) { return Bytes("\x31\x00", 2); });
  drive_.SetSilentAt(2);
  ASSERT_EQ(Open("COM1"), "OpenDevice\tOK\t0");
  client_->Send(kVeskRequestNode, Line(1, 0, "\x31\x01") + "\r" + Line(2, 0, "\x31\x02") + "\r" +
                                      Line(3, 0, "\x31\x03"));
  ASSERT_TRUE(drive_.WaitForRequests(2));
  ASSERT_TRUE(test::WaitUntil([&] { return server_.RepliesAwaited() == 1; }));
  line_->Hangup();
  EXPECT_EQ(Replies(1), std::vector<std::string>{"1\t0\t2\t31\t0\r2\t8F\r3\t8F"});

  sim::DriveModel back;
  line_ = std::make_unique<sim::PtyTransport>(back, path_);
  EXPECT_EQ(RequestOnceBack(4, "\x01"), "4\t0\t" + HexBytes(sim::DriveModel::VersionAnswer()));
  EXPECT_EQ(back.Requests(), std::vector<Bytes>{"\x01"});
}

// A line that failed within a message is not tried again for its later lines, even when the port
// would take them: they could reach a drive that came back meanwhile in the middle of a transfer.
TEST_F(LineLostTest, ALineThatFailedTakesNoMoreOfItsMessage) {
  auto* port = new test::FakePortDriver(1);
  server_.RegisterPort("LINE", std::unique_ptr<TPortDriver>(port));
  ASSERT_EQ(Open("LINE"), "OpenDevice\tOK\t0");
  port->SetSendFault(test::FakePortDriver::sfOnce);
  EXPECT_EQ(client_->Request(kVeskRequestNode, Line(1, 0, "\x31\x01") + "\r" +
                                                   Line(2, 0, "\x31\x02")),
            "1\t8F\r2\t8F");
  EXPECT_TRUE(port->Sent().empty());
}

// The gateway to a first-generation drive opens its line again the same way, and so ends the
// request at the drive the same way.
TEST_F(LineLostTest, TheGatewaysRequestInFlightEndsAtOnce) {
  const std::string vp1_path = folder_.Path("ttyVP1");
  SetSerialDevicePath("COM1", vp1_path);
  sim::Vp1Drive vp1(vp1_path);
  vp1.SetSilent(true);
  ASSERT_EQ(Open("OVP1"), "OpenDevice\tOK\t0");
  client_->Send(kVeskRequestNode, Line(1, 0, Bytes("\x10\x00\x01\x00", 4)));
  ASSERT_TRUE(test::WaitUntil([&] { return server_.RepliesAwaited() == 1; }));
  vp1.Hangup();
  EXPECT_EQ(Replies(1), std::vector<std::string>{"1\t8F"});
}

}  // namespace
}  // namespace tav
