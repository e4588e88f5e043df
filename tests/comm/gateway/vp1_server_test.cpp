// A first-generation drive through the server, on the gateway port "OVP1".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "comm/gateway/vp1_driver.h"
#include "comm/ports/serial_device_paths.h"
#include "comm/ports/vesk_ports.h"
#include "comm/server/vesk_server.h"
#include "tests/comm/request_lines.h"
#include "tests/sim/vp1_drive.h"
#include "tests/support/debug_capture.h"
#include "tests/support/message_client.h"
#include "tests/support/messaging.h"

namespace tav {
namespace {

using Bytes = std::string;
using test::Line;

// The simulated drive is declared before the server, so it outlives the server's port, and the
// client is destroyed first of these. COM1 leads to the drive before a test opens "OVP1".
class Vp1ServerTest : public ::testing::Test {
 protected:
  Vp1ServerTest() {
    SetSerialDevicePath("COM1", drive_.DevicePath());
    RegisterVeskPorts(server_);
    client_ = std::make_unique<test::MessageClient>();
  }
  ~Vp1ServerTest() override { SetSerialDevicePath("COM1", ""); }

  std::string Open(const std::string& port) {
    return client_->Request(kVeskCommandNode, "OpenDevice\t" + port + "\t0\t0\t5", 1);
  }
  std::string Request(const std::string& text) { return client_->Request(kVeskRequestNode, text); }

  test::MessagingCreated messaging_;
  test::DebugCapture debug_;
  sim::Vp1Drive drive_;
  TVeskServer server_;
  std::unique_ptr<test::MessageClient> client_;
};

// The number in the port's name is also that of its serial port, and a gateway has a single
// channel, so one drive.
TEST_F(Vp1ServerTest, TheGatewaysAreOnTheFirstTwoSerialPortsAtNineThousandSixHundredBaud) {
  for (int i : {1, 2}) {
    const auto& driver = static_cast<TVp1Driver&>(*server_.GetPortDriver(Format("OVP%d", i)));
    EXPECT_EQ(driver.PortNumber(), i);
    EXPECT_EQ(driver.BaudRate(), 9600);
    EXPECT_EQ(driver.ChannelCount(), 1);
  }
}

TEST_F(Vp1ServerTest, RequestsGetTheirRepliesBusyOnesAfterTheBusyAnswer) {
  drive_.SetWord(0x100, 0x1234);
  ASSERT_EQ(Open("OVP1"), "OpenDevice\tOK\t0");
  // The answer holds the request's number, result 0, the byte count 4 and the bytes in hexadecimal
  // without leading zeros.
  EXPECT_EQ(Request(Line(1, 0, Bytes("\x10\x00\x01\x00", 4))), "1\t0\t4\t10\t0\t34\t12");
  // The driver answers code 12h twice, first 12 01 for busy and then 12 00. The client gets just
  // the second, and by then the word 5678h is in the drive.
  EXPECT_EQ(Request(Line(2, 0, Bytes("\x12\x00\x01\x00\x78\x56", 6))), "2\t0\t2\t12\t0");
  EXPECT_EQ(drive_.Word(0x100), 0x5678);
  drive_.SetWrongEchoes(1);
  EXPECT_EQ(Request(Line(3, 0, Bytes("\x10\x00\x01\x00", 4))), "3\tFF");
}

TEST_F(Vp1ServerTest, AnUnservedCodeTimesOutAndTheNextRequestResetsTheLine) {
  const int32_t reply_ms = server_.Timeouts().reply_ms;
  // The driver gives no reply to code 40h, so it is the server's reply time that ends the request
  // with B2.
  server_.Timeouts().reply_ms = 100;
  ASSERT_EQ(Open("OVP1"), "OpenDevice\tOK\t0");
  EXPECT_EQ(Request(Line(1, 0, "\x40")), "1\tB2");
  server_.Timeouts().reply_ms = reply_ms;  // the next exchange may take its time
  EXPECT_EQ(Request(Line(2, 0, "\x21")), "2\t0\t2\t21\t0");
  // The 256 "U" of the line reset come before the colon that starts the telegram of the second
  // request, hence 257 bytes.
  EXPECT_EQ(drive_.BytesRead().substr(0, 257), Bytes(256, 'U') + ':');
  bool warned = false;
  for (const std::string& line : debug_.Lines()) {
    warned |= line.find("***WARNING: Vp1Driver: protocol state error") != std::string::npos;
  }
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace tav
