// Ethernet drives through the server, as the program opens them: by their address on "ETH".
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "comm/eth/eth_driver.h"
#include "comm/ports/vesk_ports.h"
#include "comm/server/vesk_server.h"
#include "tests/comm/request_lines.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/udp_transport.h"
#include "tests/support/message_client.h"
#include "tests/support/messaging.h"

namespace tav {
namespace {

using Bytes = std::string;
using test::HexBytes;
using test::Line;

constexpr uint32_t kFirstAddress = 0x7F00000A;   // 127.0.0.10
constexpr uint32_t kSecondAddress = 0x7F00000B;  // 127.0.0.11
constexpr uint32_t kStrangerAddress = 0x7F00000C;

// Drives at 127.0.0.10 and .11 and a third at .12 that nobody opens, all on the port the first
// one got, which the server's "ETH" port takes as the drive port.
class ETHServerTest : public ::testing::Test {
 protected:
  // The members exist before this body runs, so the first line's port is known when it is passed
  // on as the drive port. The ports are registered before the client that sends requests to the
  // server is made.
  ETHServerTest() {
    RegisterVeskPorts(server_, kRsDefaultBaudRate, lines_[0].Port());
    client_ = std::make_unique<test::MessageClient>();
  }

  std::string Open(uint32_t address) {
    return client_->Request(kVeskCommandNode, Format("OpenDevice\tETH\t0\t%X\t5", address), 1);
  }
  std::string Close(int handle) {
    return client_->Request(kVeskCommandNode, Format("CloseDevice\t%X", handle), 1);
  }
  std::string Request(const std::string& text) { return client_->Request(kVeskRequestNode, text); }
  TETHDriver& Driver() { return static_cast<TETHDriver&>(*server_.GetPortDriver("ETH")); }

  // The order of these members counts: each transport takes a drive from drives_, the second and
  // third also take the port of the first, and members are destroyed in reverse, so the client
  // goes before the server.
  test::MessagingCreated messaging_;
  std::array<sim::DriveModel, 3> drives_;
  std::array<sim::UdpTransport, 3> lines_{
      sim::UdpTransport(drives_[0], kFirstAddress),
      sim::UdpTransport(drives_[1], kSecondAddress, lines_[0].Port()),
      sim::UdpTransport(drives_[2], kStrangerAddress, lines_[0].Port())};
  TVeskServer server_;
  std::unique_ptr<test::MessageClient> client_;
  const std::string version_ = "0\t" + HexBytes(sim::DriveModel::VersionAnswer());
};

TEST_F(ETHServerTest, DrivesAnswerAtTheirPlacesUntilTheLastCloseClosesThePort) {
  ASSERT_EQ(Open(kFirstAddress), "OpenDevice\tOK\t0");
  ASSERT_EQ(Open(kSecondAddress), "OpenDevice\tOK\t1");
  EXPECT_EQ(Driver().IndexOfAddress(kFirstAddress), 0);
  EXPECT_EQ(Driver().IndexOfAddress(kSecondAddress), 1);
  EXPECT_EQ(Request(Line(1, 0, "\x01")), "1\t" + version_);
  EXPECT_EQ(Request(Line(2, 1, "\x01")), "2\t" + version_);
  EXPECT_EQ(Open(kFirstAddress), "OpenDevice\tERROR\tVeskServer: port 127.0.0.10 is occupied");

  // Closing the first drive moves the second from place 1 to place 0 in the driver, yet its handle
  // stays 1. A handle must therefore not be used as a place in the driver's list.
  EXPECT_EQ(Close(0), "CloseDevice\tOK");
  EXPECT_EQ(Driver().IndexOfAddress(kSecondAddress), 0);
  EXPECT_EQ(Request(Line(3, 1, "\x01")), "3\t" + version_);
  // A silent drive is waited for until the reply time is over, so it is cut to 100 before the
  // request that ends in B2. The port stays open after that, until handle 1 is closed.
  server_.Timeouts().reply_ms = 100;
  drives_[1].SetSilent(true);
  EXPECT_EQ(Request(Line(4, 1, "\x01")), "4\tB2");
  EXPECT_TRUE(Driver().IsOpen());
  EXPECT_EQ(Close(1), "CloseDevice\tOK");
  EXPECT_FALSE(Driver().IsOpen());
}

TEST_F(ETHServerTest, OnlyTelegramsOfTheOpenedDriveReachTheOpener) {
  ASSERT_EQ(Open(kFirstAddress), "OpenDevice\tOK\t0");
  ASSERT_EQ(Request(Line(1, 0, "\x01")), "1\t" + version_);
  // The sender is known only after a request has arrived, which is why the version is asked for
  // first.
  const sim::UdpTransport::Endpoint driver = *lines_[0].LastSender();
  lines_[2].SendTo(driver, "\x71");
  lines_[0].SendUnsolicited("");
  lines_[0].SendUnsolicited(Bytes(256, '\x72'));
  lines_[0].SendUnsolicited("\x73\x01");
  // The stranger's telegram, the empty one and the one of 256 bytes were sent earlier, so any of
  // them passed on would come out here in place of 73 01.
  const auto event = client_->Next();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->type, 5);
  EXPECT_EQ(event->text, "\x73\x01");
}

}  // namespace
}  // namespace tav
