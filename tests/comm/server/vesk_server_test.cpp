/*
 * Checks the Vesk server from outside, by the exact texts of its replies. The fixture registers
 * the ports, puts simulated drives behind the first three COM names and makes a message client.
 * Commands that open and close devices go to one node, telegram lines to another, and the replies
 * come back to the client. A telegram line names its device by the handle that an earlier
 * "OpenDevice" gave, so tests open a port before they send telegrams to it. The server is made
 * anew for each test, hence handles start at 0 again, and tests change its time-outs before the
 * request that they are meant for.
 */
#include "comm/server/vesk_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "comm/ports/rs_driver.h"
#include "comm/ports/serial_device_paths.h"
#include "comm/ports/vesk_ports.h"
#include "comm/server/vesk_result.h"
#include "runtime/text/format.h"
#include "tests/comm/fake_port_driver.h"
#include "tests/comm/request_lines.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/sim/virtual_can_bus.h"
#include "tests/support/debug_capture.h"
#include "tests/support/manual_timer_clock.h"
#include "tests/support/message_client.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

using Bytes = std::string;
using test::HexBytes;
using test::Line;

std::string Repeated(const std::string& text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

// Three simulated drives behind "COM1" to "COM3" on pseudo-terminals, and a "CAN" port on a
// virtual bus without drives. The server is the first message node, the test's client the next.
class VeskServerTest : public ::testing::Test {
 protected:
  VeskServerTest() {
    // Has to come first: the loop dereferences what GetPortDriver finds for each name, and its
    // cast relies on the serial drivers registered here.
    RegisterVeskPorts(server_);
    for (int i = 0; i < kDrives; ++i) {
      const std::string port = Format("COM%d", i + 1);
      SetSerialDevicePath(port, lines_[i].DevicePath());
      auto& driver = static_cast<TRsDriver&>(*server_.GetPortDriver(port));
      driver.SetOpenDelay(0);
      driver.SetByteGap(5000);  // a loaded machine may pause within a frame
    }
    bus_.InstallFactory();
    client_ = std::make_unique<test::MessageClient>();
  }
  // The paths are set through a free function and do not belong to the fixture, so without this
  // they would go on naming the pseudo-terminals of a finished test.
  ~VeskServerTest() override {
    for (int i = 0; i < kDrives; ++i) SetSerialDevicePath(Format("COM%d", i + 1), "");
  }

  std::string Command(const std::string& text) {
    return client_->Request(kVeskCommandNode, text, 1);
  }
  // The last parameter, 5, is the message type under which the drive's unsolicited telegrams reach
  // the opener. The two before it are the index at the port and the address, both unused for a COM
  // port here.
  std::string Open(const std::string& port) {
    return Command("OpenDevice\t" + port + "\t0\t0\t5");
  }
  // One message may carry several lines parted by "\r". Each gets a reply line of its id, the
  // result in hexadecimal and, for results below 80, the telegram as a byte count and its bytes.
  std::string Request(const std::string& text) { return client_->Request(kVeskRequestNode, text); }

  // The initializer of lines_ names each drive by itself, so a change of this number needs a
  // change there too.
  static constexpr int kDrives = 3;
  // The order of the members counts. Messaging is there before the server takes its node, and
  // drives_ before the transports that are made from them. Destruction runs the other way, so the
  // client and the server go while the lines and drives still exist.
  test::MessagingCreated messaging_;
  test::DebugCapture debug_;
  sim::VirtualCanBus bus_;
  std::array<sim::DriveModel, kDrives> drives_;
  std::array<sim::PtyTransport, kDrives> lines_{sim::PtyTransport(drives_[0]),
                                                sim::PtyTransport(drives_[1]),
                                                sim::PtyTransport(drives_[2])};
  TVeskServer server_;
  std::unique_ptr<test::MessageClient> client_;
};

TEST_F(VeskServerTest, PortsInTheirOrderWithTheirTypes) {
  EXPECT_EQ(server_.GetPortCount(), 12);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(server_.GetPortName(i), Format("COM%d", i + 1));
  EXPECT_EQ(server_.GetPortName(8), "OVP1");
  EXPECT_EQ(server_.GetPortName(9), "OVP2");
  EXPECT_EQ(server_.GetPortName(10), "CAN");
  EXPECT_EQ(server_.GetPortName(11), "ETH");
  EXPECT_EQ(server_.GetPortName(12), "");
  EXPECT_EQ(server_.GetPortType("COM8"), "Generic");
  EXPECT_EQ(server_.GetPortType("OVP2"), "Generic");
  EXPECT_EQ(server_.GetPortType("ETH"), "ETH");
  EXPECT_EQ(server_.GetPortType("CAN"), "CAN");
  EXPECT_EQ(server_.GetPortType("COM9"), "");
  // A name that is taken is refused, even with another kind of driver.
  EXPECT_FALSE(server_.RegisterPort("COM1", std::make_unique<test::FakePortDriver>(1)));
  EXPECT_FALSE(server_.SetPortBaudRate("COM9", 9600));
  EXPECT_TRUE(server_.SetPortBaudRate("COM2", 9600));
  EXPECT_EQ(static_cast<TRsDriver*>(server_.GetPortDriver("COM2"))->BaudRate(), 9600);
  // The rate belongs to one port: COM1 keeps its 38400 after the change at COM2.
  EXPECT_EQ(static_cast<TRsDriver*>(server_.GetPortDriver("COM1"))->BaudRate(), 38400);
}

TEST_F(VeskServerTest, DefaultTimeouts) {
  // In milliseconds: the wait for an answer, the wait that a busy answer gives when it names no
  // time, and the cap on what busy answers can add up to.
  EXPECT_EQ(server_.Timeouts().reply_ms, 2000);
  EXPECT_EQ(server_.Timeouts().busy_ms, 25000);
  EXPECT_EQ(server_.Timeouts().busy_limit_ms, 300000);
}

TEST_F(VeskServerTest, OpenDeviceAnswersAHandleAndRefusesAnOccupiedPort) {
  EXPECT_EQ(Open("COM3"), "OpenDevice\tOK\t0");
  // A refused opening uses up no handle: COM1 gets 1 next. Handles follow the order of opening and
  // not the port's number.
  EXPECT_EQ(Open("COM3"), "OpenDevice\tERROR\tVeskServer: port COM3 is occupied");
  EXPECT_EQ(Open("COM1"), "OpenDevice\tOK\t1");
}

TEST_F(VeskServerTest, CommandErrorsComeBackAsErrorReplies) {
  // Numbers in commands are hexadecimal, while the error texts name them in decimal: index "100"
  // comes back as 256. An index may also stand behind the port's name, and then it is the one
  // checked: "COM2:1" fails although the index parameter is 0.
  const struct {
    std::string request;
    std::string reply;
  } cases[] = {
      {"OpenDevice\tCOM9\t0\t0\t5", "OpenDevice\tERROR\tVeskServer: port COM9 is unknown"},
      {"OpenDevice\tCAN\t100\t0\t5",
       "OpenDevice\tERROR\tVeskServer: index 256 at port 'CAN' is out of range"},
      {"OpenDevice\tCOM2:1\t0\t0\t5",
       "OpenDevice\tERROR\tVeskServer: index 1 at port 'COM2' is out of range"},
      {"OpenDevice\tCOM2:x\t0\t0\t5",
       "OpenDevice\tERROR\tVeskServer: index 'x' at port 'COM2' is not a number"},
      {"OpenDevice\tCOM2\tzz\t0\t5",
       "OpenDevice\tERROR\tTMessageReader: 'zz' is not a hexadecimal number"},
      {"OpenDevice\tCOM2\t0\t0",
       "OpenDevice\tERROR\tTMessageReader: a hexadecimal number is missing"},
      {"CloseDevice\tA", "CloseDevice\tOK"},  // no device with that handle
      {"CloseDevice", "CloseDevice\tERROR\tTMessageReader: a hexadecimal number is missing"},
      {"Reset\t1", "Reset\tERROR\tunknown command"},
      {"OpenDevice\tDEAD\t0\t0\t5", "OpenDevice\tERROR\tPort DEAD could not be opened!"},
      {"OpenDevice\tCOM7\t0\t0\t5",
       "OpenDevice\tERROR\tPort COM7 could not be opened! COM7 (/nonexistent/tty): No such file or "
       "directory"},
  };
  auto dead = std::make_unique<test::FakePortDriver>(1);
  // Set before the move, since the server owns the driver afterwards and the local pointer is
  // empty.
  dead->SetOpenFails(true);
  server_.RegisterPort("DEAD", std::move(dead));
  SetSerialDevicePath("COM7", "/nonexistent/tty");
  for (const auto& c : cases) EXPECT_EQ(Command(c.request), c.reply) << c.request;
  // The fixture's destructor resets only COM1 to COM3, so this path has to be taken back here.
  SetSerialDevicePath("COM7", "");
}

TEST_F(VeskServerTest, RepliesGoToTheSenderWithTheRequestsType) {
  // 9 here and 3 below differ from the types that the helpers send, so a reply with a fixed type
  // would not pass.
  client_->Send(kVeskCommandNode, "OpenDevice\tCOM1\t0\t0\t5", 9);
  auto reply = client_->Next();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->type, 9);
  client_->Send(kVeskRequestNode, Line(1, 0, "\x01"), 3);
  reply = client_->Next();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->type, 3);
}

TEST_F(VeskServerTest, HandlesCountOnPastClosedDevices) {
  // The node is sent in hexadecimal and the handle comes back in decimal: the last round opens
  // node A and gets handle 10.
  for (int node = 0; node < 11; ++node) {
    EXPECT_EQ(Command(Format("OpenDevice\tCAN\t%X\t0\t5", node)),
              "OpenDevice\tOK\t" + std::to_string(node));
  }
  // "A" is handle 10. Its number is not given out again: the same node gets 11 at its next
  // opening, so an old handle can't reach a newer device.
  EXPECT_EQ(Command("CloseDevice\tA"), "CloseDevice\tOK");
  EXPECT_EQ(Request(Line(1, 10, "\x01")), "1\tB0");
  EXPECT_EQ(Command("OpenDevice\tCAN\tA\t0\t5"), "OpenDevice\tOK\t11");
  EXPECT_EQ(server_.GetPortDriver("CAN")->IsOpen(), true);
}

TEST_F(VeskServerTest, ASecondEntryForACanNodeGetsNoPort) {
  EXPECT_EQ(Command("OpenDevice\tCAN\t3\t0\t5"), "OpenDevice\tOK\t0");
  // Unlike a COM port, a CAN node that is in use is not refused at the opening. The second device
  // gets a handle, and only its first request tells, with result 90, that it has no port.
  EXPECT_EQ(Command("OpenDevice\tCAN\t3\t0\t5"), "OpenDevice\tOK\t1");
  EXPECT_EQ(Request(Line(1, 1, "\x01")), "1\t90");
}

// Ethernet drives are told apart by their address, which serves as the channel.
TEST_F(VeskServerTest, AnEthernetDriveIsOpenedOnceByItsAddress) {
  // The address is read as four bytes, highest first: C0, A8, 01 and 0A are the 192, 168, 1 and 10
  // of the refusal below.
  EXPECT_EQ(Command("OpenDevice\tETH\t0\tC0A8010A\t5"), "OpenDevice\tOK\t0");
  EXPECT_EQ(Command("OpenDevice\tETH\t0\tC0A8010A\t5"),
            "OpenDevice\tERROR\tVeskServer: port 192.168.1.10 is occupied");
  EXPECT_EQ(Command("OpenDevice\tETH\t0\tC0A8010B\t5"), "OpenDevice\tOK\t1");
  EXPECT_EQ(Command("CloseDevice\t0"), "CloseDevice\tOK");
  // Closing handle 0 freed the address, so the same one opens again, under a new handle.
  EXPECT_EQ(Command("OpenDevice\tETH\t0\tC0A8010A\t5"), "OpenDevice\tOK\t2");
}

TEST_F(VeskServerTest, AVersionRequestReturnsTheDrivesAnswer) {
  ASSERT_EQ(Open("COM3"), "OpenDevice\tOK\t0");
  const Bytes answer = sim::DriveModel::VersionAnswer();
  ASSERT_EQ(answer.size(), 34u);
  EXPECT_EQ(Request(Line(7, 0, "\x01")), "7\t0\t" + HexBytes(answer));
  // Only the telegram itself reaches the drive; the request id 7 and the handle stay with the
  // server.
  EXPECT_EQ(drives_[2].Requests(), std::vector<Bytes>{"\x01"});
}

TEST_F(VeskServerTest, ASilentDriveGivesTimeOut) {
  // Cut from the default of 2000, since the test has to sit out the whole wait.
  server_.Timeouts().reply_ms = 100;
  drives_[0].SetSilent(true);
  ASSERT_EQ(Open("COM1"), "OpenDevice\tOK\t0");
  EXPECT_EQ(Request(Line(1, 0, "\x01")), "1\tB2");
  EXPECT_EQ(GetDeviceErrorText(0xB2), "Time out: No response from controller");
}

TEST_F(VeskServerTest, BusyAnswersExtendTheWait) {
  // The busy answer comes at once and the final one after the reply time-out, well within the
  // time the busy answer gives.
  server_.Timeouts().reply_ms = 1000;
  server_.Timeouts().busy_ms = 5000;
  ASSERT_EQ(Open("COM1"), "OpenDevice\tOK\t0");
  const Bytes answer = sim::DriveModel::VersionAnswer();
  const struct {
    // The zero byte in the table needs its length: a plain "\0" literal would become an empty
    // string, which is the third case.
    Bytes busy_data;
    std::string reply;
  } cases[] = {
      {"\x05", "1\t0\t" + HexBytes(answer)},  // five seconds asked for
      {Bytes(1, '\0'), "1\t0\t" + HexBytes(answer)},  // no time named: the default
      {"", "1\t0\t" + HexBytes(answer)},  // no third byte: the default
  };
  for (const auto& c : cases) {
    // The final answer comes after 1500 ms, past the reply time-out of 1000 but before the 5000
    // that each of the three cases allows. Without the extension the result would be B2.
    drives_[0].SetBusy(1, c.busy_data, 1500);
    EXPECT_EQ(Request(Line(1, 0, "\x01")), c.reply) << HexBytes(c.busy_data);
  }
}

TEST_F(VeskServerTest, RepeatedBusyEndsWithTimeOutAtTheLimit) {
  // 300 ms is less than the five seconds that the busy answer asks for and than the 1000 ms until
  // the final answer, so the limit is what ends the wait.
  server_.Timeouts().busy_limit_ms = 300;
  ASSERT_EQ(Open("COM1"), "OpenDevice\tOK\t0");
  drives_[0].SetBusy(1, "\x05", 1000);  // the final answer would come in time without the limit
  EXPECT_EQ(Request(Line(1, 0, "\x01")), "1\tB2");
}

TEST_F(VeskServerTest, LinesForSeveralDevicesComeBackInOrder) {
  for (int i = 0; i < kDrives; ++i) {
    // Each drive answers with a letter of its own, 61, 62 or 63 in the reply, which shows that a
    // line's answer came from the right drive.
    drives_[i].SetCommand(0x30, [i](const Bytes&) { return Bytes("\x30\x00", 2) + char('a' + i); });
    ASSERT_EQ(Open(Format("COM%d", i + 1)), "OpenDevice\tOK\t" + std::to_string(i));
  }
  drives_[0].SetBusy(1, "\x05", 200);  // the first line takes longest
  // The ids 3, 1, 2 rule out a reply sorted by id, and the slow first drive rules out one in the
  // order of arrival.
  EXPECT_EQ(Request(Line(3, 0, "\x30") + "\r" + Line(1, 1, "\x30") + "\r" + Line(2, 2, "\x30")),
            "3\t0\t3\t30\t0\t61\r1\t0\t3\t30\t0\t62\r2\t0\t3\t30\t0\t63");
}

TEST_F(VeskServerTest, DriveErrorsComeWithoutTelegramFromEighty) {
  // The second byte of a drive's answer becomes the result of the line. With 05 the whole telegram
  // follows it, as "3\t30\t5\t11"; with B3 the result stands alone, although the drive sent three
  // bytes there too.
  drives_[0].SetCommand(0x30, [](const Bytes&) { return Bytes("\x30\x05\x11", 3); });
  drives_[0].SetCommand(0x31, [](const Bytes&) { return Bytes("\x31\xB3\x11", 3); });
  ASSERT_EQ(Open("COM1"), "OpenDevice\tOK\t0");
  EXPECT_EQ(Request(Line(1, 0, "\x30") + "\r" + Line(2, 0, "\x31")),
            "1\t5\t3\t30\t5\t11\r2\tB3");
  EXPECT_EQ(GetDeviceErrorText(0xB3), "Another instance is already logged into thi controller!");
}

// A failed request's text keeps its code and says what it means; only a drive's own status says
// that the drive answered.
TEST(VeskResultTest, EachResultSaysWhatItMeans) {
  // The texts give the code in decimal, so 0x8F reads 143. 0xC0 lies above 0x80 and still reads as
  // the drive's refusal, like 5.
  const struct {
    uint8_t result;
    const char* text;
  } cases[] = {
      {5, "Vesk error: 5 (the drive refused it)"},
      {0x80, "Vesk error: 128 (the port has no such channel)"},
      {0x81, "Vesk error: 129 (the port of the drive is not open)"},
      {0x82, "Vesk error: 130 (the port's channel is taken)"},
      {0x8F, "Vesk error: 143 (the line to the drive is gone)"},
      {0x90, "Vesk error: 144 (the drive has no port)"},
      {0x91, "Vesk error: 145 (the drive is held by another part of the program)"},
      {0xB0, "Vesk error: 176 (the connection to the drive is closed)"},
      {0xB1, "Vesk error: 177 (a request or a reply was garbled)"},
      {0xB2, "Time out: No response from controller"},
      {0xB3, "Another instance is already logged into thi controller!"},
      {0xBF, "Vesk error: 191 (the drive was used out of turn)"},
      {0xC0, "Vesk error: 192 (the drive refused it)"},
  };
  // The plus turns the uint8_t into an int; the stream would print it as a character otherwise.
  for (const auto& c : cases) EXPECT_EQ(GetDeviceErrorText(c.result), c.text) << +c.result;
}

TEST_F(VeskServerTest, OtherTelegramsGoToTheOpenerAsUnsolicited) {
  test::ManualTimerClock clock;  // the time-out comes only after the drive's telegram
  server_.Timeouts().reply_ms = 300;
  drives_[0].SetCommand(0x30, [](const Bytes&) { return Bytes("\x70\x00\x01", 3); });
  ASSERT_EQ(Open("COM1"), "OpenDevice\tOK\t0");
  // Nothing was requested here: the telegram goes to the client just because it opened the device.
  lines_[0].WriteRaw(sim::PtyTransport::Frame("\x71\x09"));
  auto event = client_->Next();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->type, 5);
  EXPECT_EQ(event->text, "\x71\x09");
  // A telegram of another code during a request is no reply: the actor keeps waiting.
  client_->Send(kVeskRequestNode, Line(1, 0, "\x30"));
  event = client_->Next();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->type, 5);
  EXPECT_EQ(event->text, Bytes("\x70\x00\x01", 3));
  std::string reply;
  // The clock is moved only now, after the telegram was read, so the time-out can't come before
  // it. The condition runs again and again and keeps the reply's text, as Next takes the message
  // out of the queue.
  ASSERT_TRUE(clock.AdvanceUntil(server_.Timeouts().reply_ms, [&] {
    if (auto next = client_->Next(0)) reply = next->text;
    return !reply.empty();
  }));
  EXPECT_EQ(reply, "1\tB2");
}

TEST_F(VeskServerTest, MalformedLinesGetAnErrorResultAndFreeTheActor) {
  ASSERT_EQ(Open("COM1"), "OpenDevice\tOK\t0");
  // Follows each bad line in the same message, to show that the lines after a bad one are still
  // carried out.
  const std::string good = Line(2, 0, "\x01");
  const std::string good_reply = "2\t0\t" + HexBytes(sim::DriveModel::VersionAnswer());
  // Ids and counts are hexadecimal. 101 is 257, whose low byte is 1, and 100 is 256, whose low
  // byte is 0; both are answered under their full text. In the long case the count, 100, matches
  // the 256 bytes that follow, so it is refused for its size and not for a missing byte.
  const struct {
    std::string line;
    std::string reply;
  } cases[] = {
      {"1\t\t1\t1", "1\tB1"},          // an empty parameter
      {"1\t0\t0", "1\tB1"},            // a telegram of no bytes
      {"1\t0\t3\t1\t2", "1\tB1"},      // fewer bytes than counted
      {"1\t0\t1\tG1", "1\tB1"},        // not hexadecimal
      {"1\tX\t1\t1", "1\tB1"},
      {"1\t0\t1\t100", "1\tB1"},       // not a byte
      {"1\t0\t100" + Repeated("\t1", 256), "1\tB1"},  // a telegram of 256 bytes
      {"Z1\t0\t1\t1", "Z1\tB1"},       // no request id: answered under its text
      {"101\t0\t1\t1", "101\tB1"},     // an id above a byte's: not taken for id 1
      {"100\t0\t1\t1", "100\tB1"},     // nor for the 0 that ends the message
      {"1", "1\tB1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Request(c.line + "\r" + good), c.reply + "\r" + good_reply) << c.line;
  }
  // More bad messages than actors: none of them is left holding anything.
  for (int i = 0; i < kVeskServerActors + 1; ++i) client_->Send(kVeskRequestNode, "1\t0\t0");
  // Takes all the replies first, so that none is left in the queue when the last request reads its
  // own.
  for (int i = 0; i < kVeskServerActors + 1; ++i) ASSERT_TRUE(client_->Next());
  EXPECT_EQ(Request(good), good_reply);
}

TEST_F(VeskServerTest, ASendFailureIsResultEightFAndFreesTheDevice) {
  // The server owns the driver once it is registered; the plain pointer is kept to change the
  // fault later and holds only as long as the server does.
  auto* throwing = new test::FakePortDriver(1);
  throwing->SetSendFault(test::FakePortDriver::sfThrow);
  server_.RegisterPort("LINE", std::unique_ptr<TPortDriver>(throwing));
  ASSERT_EQ(Open("LINE"), "OpenDevice\tOK\t0");
  EXPECT_EQ(Request(Line(1, 0, "\x01") + "\r" + Line(2, 0, "\x01")), "1\t8F\r2\t8F");
  throwing->SetSendFault(test::FakePortDriver::sfNone);
  server_.Timeouts().reply_ms = 50;
  // B2 in place of 8F: the sending now works, and the fake driver gives no answer.
  EXPECT_EQ(Request(Line(3, 0, "\x01")), "3\tB2");  // the device was given back
}

TEST_F(VeskServerTest, ClosingADeviceInUseEndsItsRequests) {
  test::ManualTimerClock clock;  // the reply time-out comes only after the closing
  server_.Timeouts().reply_ms = 1000;
  drives_[0].SetSilent(true);
  ASSERT_EQ(Open("COM1"), "OpenDevice\tOK\t0");
  client_->Send(kVeskRequestNode, Line(1, 0, "\x01"));  // waits for the silent drive
  client_->Send(kVeskRequestNode, Line(2, 0, "\x01"));  // waits for the device
  ASSERT_TRUE(drives_[0].WaitForRequests(1));
  // The closing has to meet both requests in their places. Just one reply is awaited, because the
  // second request has no device yet and has sent nothing.
  EXPECT_TRUE(test::WaitUntil([&] { return server_.RepliesAwaited() == 1; }));
  // The clock has not been moved yet, so the closing is answered without waiting for the request
  // at the drive to end.
  EXPECT_EQ(Command("CloseDevice\t0"), "CloseDevice\tOK");
  // The request at the drive ends at its time-out, the other one then finds the device gone.
  std::vector<std::string> replies;
  ASSERT_TRUE(clock.AdvanceUntil(server_.Timeouts().reply_ms, [&] {
    while (auto reply = client_->Next(0)) replies.push_back(reply->text);
    return replies.size() == 2;
  }));
  // The two requests are separate messages and their replies may come in either order.
  std::sort(replies.begin(), replies.end());
  EXPECT_EQ(replies, (std::vector<std::string>{"1\tB2", "2\tB0"}));
  EXPECT_EQ(server_.RepliesAwaited(), 0);
  // The second request never got to the drive.
  EXPECT_EQ(drives_[0].Requests().size(), 1u);
  EXPECT_EQ(Open("COM1"), "OpenDevice\tOK\t1");  // the port was closed and opens again
}

// The devices that a client opened from a domain close once it is gone, each with a warning; the
// others stay open, and an "OpenDevice" of the gone client that comes later is refused.
TEST_F(VeskServerTest, TheDevicesOfAClientThatIsGoneAreClosed) {
  test::MessageClient gone(100);  // as a remote link's node sends its client's requests
  // Takes the port and the index as one text with the tab between them. A missing reply becomes
  // "(none)", which fails the comparison instead of dereferencing nothing.
  const auto open_from_gone = [&gone](const std::string& port_and_index) {
    gone.Send(kVeskCommandNode, "OpenDevice\t" + port_and_index + "\t0\t5", 1);
    const auto reply = gone.Next();
    return reply ? reply->text : "(none)";
  };
  ASSERT_EQ(open_from_gone("COM1\t0"), "OpenDevice\tOK\t0");
  ASSERT_EQ(Command("OpenDevice\tCAN\t3\t0\t5"), "OpenDevice\tOK\t1");
  ASSERT_EQ(open_from_gone("CAN\t4"), "OpenDevice\tOK\t2");

  server_.ClientGone(100);
  std::atomic<bool> closed = false;
  // Queued behind the work of ClientGone, so once the flag is set the devices are closed and the
  // checks below don't race with it. The flag is atomic because the server may set it on another
  // thread.
  server_.Perform([&closed] { closed = true; });  // after the closing
  ASSERT_TRUE(test::WaitUntil([&closed] { return closed.load(); }));
  EXPECT_EQ(Open("COM1"), "OpenDevice\tOK\t3");
  // Handles 0 and 2 were the gone client's. COM1 is in use again under 3, but the old handle 0
  // does not lead to it.
  EXPECT_EQ(Request(Line(1, 0, "\x01") + "\r" + Line(2, 2, "\x01")), "1\tB0\r2\tB0");
  EXPECT_EQ(Command("CloseDevice\t1"), "CloseDevice\tOK");  // the CAN port's last device
  EXPECT_FALSE(server_.GetPortDriver("CAN")->IsOpen());
  EXPECT_EQ(open_from_gone("COM2\t0"),
            "OpenDevice\tERROR\tVeskServer: the client of domain 100 is gone");
  std::vector<std::string> warnings;
  for (const std::string& line : debug_.Lines()) {
    if (line.find("***WARNING") != std::string::npos) warnings.push_back(line);
  }
  // Exactly these two: neither the device that the test's own client had on CAN nor the refused
  // late opening adds a warning.
  EXPECT_EQ(warnings,
            (std::vector<std::string>{
                "[0001] ***WARNING: VeskServer: COM1 closed (handle 0), its client of domain 100 "
                "is gone",
                "[0001] ***WARNING: VeskServer: CAN closed (handle 2), its client of domain 100 "
                "is gone"}));
}

TEST_F(VeskServerTest, TelegramsAreTracedOnDebugChannelOne) {
  ASSERT_EQ(Open("COM2"), "OpenDevice\tOK\t0");
  ASSERT_EQ(Request(Line(1, 0, "\x01")).substr(0, 4), "1\t0\t");
  // Copied after the reply has come, when both the request and the answer have passed through the
  // server.
  const std::vector<std::string> lines = debug_.Lines();
  auto has = [&](const std::string& pattern) {
    // regex_match wants the whole line to fit. The time in parentheses varies, and the IN pattern
    // ends in ".*" for the rest of the drive's 34 bytes.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return std::regex_match(line, std::regex(pattern));
    });
  };
  EXPECT_TRUE(has(R"(\[0101\] \( *[\d.]+\) - COM2 OUT: 01 )"));
  EXPECT_TRUE(has(R"(\[0201\] \( *[\d.]+\) - COM2 IN: 01 00 20 03 .*)"));
}

}  // namespace
}  // namespace tav
