/*
 * Tests the CAN port through the whole server: a client opens a device on a node, its request goes
 * over a virtual bus in frames, the simulated drive answers, and the reply line comes back to the
 * client. The tests look at three places: the calls the bus recorded, the report lines of the
 * driver and the client's messages. The first device opened starts the adapter and the last one
 * closed stops it. Taking the report lines also empties them, so each check sees what came since
 * the one before.
 */
#include "comm/can/can_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "comm/can/can_frame_layout.h"
#include "runtime/text/format.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "tests/comm/can/can_server.h"
#include "tests/support/debug_capture.h"
#include "tests/support/manual_timer_clock.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

using Bytes = std::string;

// The reply line of one telegram request with its answer.
std::string ReplyLine(int id, int result, const Bytes& telegram) {
  // Identifier and result are upper-case hexadecimal, the telegram follows byte by byte. Failed
  // requests have no such third part and are compared as plain text, like "1\t8F".
  return Format("%X\t%X\t", id, result) + test::HexBytes(telegram);
}

// Size must be at least 1. From byte 2 on each byte is its own index, so frames that are swapped
// or lost change the text; up to 255 bytes no value repeats by overflow. Byte 1 stays zero, as in
// the scripted answers, because some commands send the request back as the reply.
Bytes Counted(size_t size, char code) {
  Bytes bytes(size, '\0');
  bytes[0] = code;
  for (size_t i = 2; i < size; ++i) bytes[i] = static_cast<char>(i);
  return bytes;
}

// The server with its "CAN" port on a virtual bus, the simulated drive as node 5, and the
// driver's report lines.
class CanDriverTest : public ::testing::Test {
 protected:
  // Attached before any device opens, so that the lines of the adapter's start are caught.
  CanDriverTest() { report_.Attach(can_.Driver()); }

  std::vector<std::string> Sent() const {
    std::vector<std::string> sent;
    for (const std::string& call : can_.bus.Calls()) {
      if (call.starts_with("SendData(")) sent.push_back(call);
    }
    return sent;
  }
  // The handle of a device opened on the node.
  int OpenNode(int node) {
    const std::string reply = can_.Open(node);
    EXPECT_TRUE(reply.starts_with("OpenDevice\tOK\t")) << reply;
    // The handle is the number after the last tab: "OpenDevice\tOK\t1" gives 1.
    return std::stoi(reply.substr(reply.rfind('\t') + 1));
  }
  bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  test::DebugCapture debug_;
  test::ReportLines report_;  // outlives the server, which reports as it shuts down
  test::CanServer can_;
};

TEST_F(CanDriverTest, StartsTheAdapterStepByStep) {
  EXPECT_EQ(can_.Open(5), "OpenDevice\tOK\t0");
  EXPECT_TRUE(can_.Driver().IsOnline());
  EXPECT_EQ(can_.Driver().GetStatusText(), "Online");
  EXPECT_EQ(report_.Take(), (std::vector<std::string>{
                                "CAN: Board initialization ok",
                                "CAN: Reset Board ok",
                                "CAN: Reset Chip ok",
                                "CAN: Chip initialization ok",
                                "CAN: Set output control ok",
                                "CAN: Set acceptance ok (CodeXtd: 10001FE0h, MaskXtd: 1E001FE0h)",
                                "CAN: Enable fifo mode ok",
                                "CAN: Start chip ok",
                            }));
  const std::vector<std::string> calls = can_.bus.Calls();
  EXPECT_TRUE(Has(calls, "InitializeBoard(-1)"));
  EXPECT_TRUE(Has(calls, "InitializeChip(1, 1, 8, 7, 0)"));
  EXPECT_TRUE(Has(calls, "SetOutputControl(-1)"));
  // A set mask bit must match the code. The drive's identifier 1000BFE0h leaves 10001FE0h under
  // the mask, which is the code, and passes; the master's own 101FE0A0h leaves 100000A0h and does
  // not. The part 1FE0h is the receiver, 255 shifted by five bits, so the filter lets in what is
  // meant for the master.
  EXPECT_TRUE(Has(calls, "SetAcceptance(00000000h, 000007FFh, 10001FE0h, 1E001FE0h)"));
}

TEST_F(CanDriverTest, TelegramsGoOutInFramesCountingDownAndTheAnswersComeBack) {
  ASSERT_EQ(can_.Open(5), "OpenDevice\tOK\t0");
  can_.drive.SetCommand(0x30, [](const Bytes&) { return Bytes("\x30\x00\xAA", 3); });
  can_.drive.SetCommand(0x31, [](const Bytes& request) { return request; });
  // One byte more than a frame holds: 8 bytes go out with count 1 and the ninth with count 0. The
  // count is in the lowest five bits of the identifier, hence the endings A1 and A0.
  const Bytes nine = Counted(9, 0x30);
  EXPECT_EQ(can_.Request(test::Line(1, 0, nine)),
            ReplyLine(1, 0, Bytes("\x30\x00\xAA", 3)));
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "SendData(101FE0A1h, 1, 8, 30 00 02 03 04 05 06 07)",
                        "SendData(101FE0A0h, 1, 1, 08)",
                    }));
  EXPECT_TRUE(
      Has(report_.Take(), "CAN: Extended data frame received: Ident: 1000BFE0h , Data: 30 00 AA "));

  // Forgets the two frames above, so that the count of 32 covers the next telegram alone.
  can_.bus.ClearCalls();
  // 255 bytes are 31 frames of 8 and one of 7; their counts, 31 down to 0, use up the five bits of
  // the identifier.
  const Bytes longest = Counted(255, 0x31);
  EXPECT_EQ(can_.Request(test::Line(2, 0, longest)), ReplyLine(2, 0, longest));
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 32u);
  for (size_t k = 0; k < sent.size(); ++k) {
    EXPECT_TRUE(sent[k].starts_with(
        Format("SendData(%.8Xh, 1, %d,", CanTelegramIdent(255, 5, 31 - k), k < 31 ? 8 : 7)))
        << sent[k];
  }
  EXPECT_TRUE(report_.Await("CAN: Complete Vesk Frame received: Length: 255"));
}

TEST_F(CanDriverTest, NoReportOrDebugLineShowsAPassword) {
  ASSERT_EQ(can_.Open(5), "OpenDevice\tOK\t0");
  can_.drive.Memory().SetParameter(0x0CC0, "secret12");
  // The last two bytes are the parameter's number 0CC0h, low byte first.
  const Bytes read("\x88\x00\xC0\x0C", 4);
  EXPECT_EQ(can_.Request(test::Line(1, 0, read)),
            ReplyLine(1, 0, Bytes("\x88\x00", 2) + "secret12"));
  // Only the request's number and its result 0 are compared; what follows does not matter here.
  EXPECT_EQ(can_.Request(test::Line(2, 0, "\x01" + Bytes("secret12"))).substr(0, 4),
            "2\t0\t");
  std::vector<std::string> lines = report_.Take();
  // The read request holds no secret and is shown in full. Its answer of ten bytes takes two
  // frames, and both are masked completely.
  EXPECT_TRUE(Has(lines, "CAN: Send Ident 101FE0A0h , Data: 88 00 C0 0C: ok"));
  EXPECT_TRUE(Has(lines, "CAN: Extended data frame received: Ident: 1000BFE1h , Data: "
                         "** ** ** ** ** ** ** ** "));
  EXPECT_TRUE(Has(lines, "CAN: Extended data frame received: Ident: 1000BFE0h , Data: ** ** "));
  // Of the write only the code 01 stays readable. The ninth byte travels in a frame of its own, so
  // the masking has to hold for the whole telegram and not just for its first frame.
  EXPECT_TRUE(Has(lines, "CAN: Send Ident 101FE0A1h , Data: 01 ** ** ** ** ** ** **: ok"));
  EXPECT_TRUE(Has(lines, "CAN: Send Ident 101FE0A0h , Data: **: ok"));
  const std::vector<std::string> debug_lines = debug_.Lines();
  EXPECT_TRUE(std::any_of(debug_lines.begin(), debug_lines.end(), [](const std::string& line) {
    return line.find("TCANDriver.Send: Data: 01 ** ** ** ** ** ** ** ** ") != std::string::npos;
  }));
  // Report and debug lines are searched together, in the hexadecimal form in which they show data.
  lines.insert(lines.end(), debug_lines.begin(), debug_lines.end());
  const std::string secret_bytes = "73 65 63 72";  // "secr"
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(secret_bytes), std::string::npos) << line;
  }
}

TEST_F(CanDriverTest, AFailingStartStepLeavesThePortOpenButOffline) {
  // When InitializeBoard fails, no closing line follows; a later step that fails closes the board
  // at once. The reason in the line is a text for known codes, the bare number for others, and is
  // left out for -1.
  const struct {
    const char* call;
    int32_t result;
    std::vector<std::string> last_lines;
  } cases[] = {
      {"InitializeBoard",
       0xFE00,
       {"CAN: Board initialization failed: No CAN device or driver found"}},
      {"ResetBoard",
       -603,
       {"CAN: Reset Board failed: Communication via USB pipe broken", "CAN: Close board ok"}},
      {"ResetChip", -1, {"CAN: Reset Chip failed", "CAN: Close board ok"}},
      {"StartChip", -7, {"CAN: Start chip failed: Error Code -7", "CAN: Close board ok"}},
  };
  for (const auto& c : cases) {
    can_.bus.SetResult(c.call, c.result);
    const int handle = OpenNode(5);
    std::vector<std::string> lines = report_.Take();
    // Keeps the end of the report; the steps that succeeded before the failure have lines of their
    // own in front.
    lines.erase(lines.begin(), lines.end() - static_cast<ptrdiff_t>(c.last_lines.size()));
    EXPECT_EQ(lines, c.last_lines) << c.call;
    EXPECT_TRUE(can_.Driver().IsOpen());
    EXPECT_TRUE(can_.Driver().IsOffline());
    // The device did open, so the failure shows up with each request, as result 8F, and not as an
    // error of OpenDevice.
    EXPECT_EQ(can_.Request(test::Line(1, handle, "\x30")), "1\t8F");
    EXPECT_TRUE(Has(report_.Take(), "CAN: Send Ident 101FE0A0h , Data: 30: failed")) << c.call;
    // The port must close before the next case, since only a first device starts the adapter
    // again.
    EXPECT_EQ(can_.Close(handle), "CloseDevice\tOK");
    EXPECT_EQ(report_.Take(), std::vector<std::string>{"CAN: Close board ok"});
    can_.bus.ClearResults();
  }
}

TEST_F(CanDriverTest, WithoutBackEndThePortDoesNotOpen) {
  SetCanAdapterFactory(nullptr);
  // Unlike a start step that fails, a missing adapter makes OpenDevice itself fail, and the port
  // stays closed.
  EXPECT_EQ(can_.Open(5), "OpenDevice\tERROR\tCAN: adapter 'USB-CAN converter' not available");
  EXPECT_FALSE(can_.Driver().IsOpen());
}

TEST_F(CanDriverTest, OnlyClaimedNodesTalkingToTheMasterAreHeard) {
  ASSERT_EQ(can_.Open(5), "OpenDevice\tOK\t0");
  can_.node5.SendAs(7, 255, "\x8E\x07");                                    // node 7 is not claimed
  can_.node5.SendAs(5, 254, "\x8E\xFE");                                    // to another master
  // The extra bit lies inside the acceptance mask and is clear in the code, so the identifier no
  // longer matches although sender and receiver do.
  can_.bus.Transmit(CanTelegramIdent(5, 255, 0) | 0x02000000, "\x8E\x02");  // not a telegram
  can_.node5.SendAs(5, 255, "\x8E\x05");
  const auto heard = can_.client.Next();
  ASSERT_TRUE(heard);
  // The message type is the number of the node that sent the telegram.
  EXPECT_EQ(heard->type, 5);
  EXPECT_EQ(heard->text, "\x8E\x05");
  EXPECT_EQ(can_.client.Pending(), 0u);  // the others would have come first
}

TEST_F(CanDriverTest, ASecondDeviceOnANodeHasNoPort) {
  EXPECT_EQ(can_.Open(5), "OpenDevice\tOK\t0");
  EXPECT_EQ(can_.Open(5), "OpenDevice\tOK\t1");
  // The second open succeeds and gives a handle, yet the node's channel belongs to the first
  // device; requests on the second one end with result 90.
  EXPECT_EQ(can_.Request(test::Line(1, 1, "\x30")), "1\t90");
}

TEST_F(CanDriverTest, TheAdapterStaysOnlineUntilTheLastDeviceCloses) {
  const int first = OpenNode(5);
  const int second = OpenNode(6);
  EXPECT_EQ(can_.Driver().OpenChannelCount(), 2);
  report_.Take();
  EXPECT_EQ(can_.Close(first), "CloseDevice\tOK");
  EXPECT_TRUE(can_.Driver().IsOnline());
  // Closing one of two devices leaves the adapter alone, so there is nothing to report.
  EXPECT_TRUE(report_.Take().empty());
  EXPECT_EQ(can_.Close(second), "CloseDevice\tOK");
  EXPECT_TRUE(can_.Driver().IsOffline());
  EXPECT_FALSE(can_.Driver().IsOpen());
  EXPECT_EQ(report_.Take(), std::vector<std::string>{"CAN: Close board ok"});
}

TEST_F(CanDriverTest, ALostFrameLosesItsTelegramOnly) {
  test::ManualTimerClock clock;  // a reply times out only when the test moves the clock on
  // The reply timeout is also the step by which the clock is moved below.
  can_.server.Timeouts().reply_ms = 500;
  ASSERT_EQ(can_.Open(5), "OpenDevice\tOK\t0");
  can_.drive.SetCommand(0x31, [](const Bytes& request) { return request; });
  // Twenty bytes are frames of 8, 8 and 4, and the drive sends them back in the same form. Losing
  // frame 1, the middle one, leaves 8 + 4 = 12 bytes to drop; losing frame 2, the last, leaves 16.
  const Bytes telegram = Counted(20, 0x31);  // three frames
  for (size_t lost : {1u, 2u}) {
    can_.node5.DropReplyFrame(lost);
    can_.client.Send(kVeskRequestNode, test::Line(1, 0, telegram));
    std::optional<test::MessageClient::Received> timed_out;
    ASSERT_TRUE(clock.AdvanceUntil(can_.server.Timeouts().reply_ms, [&] {
      // Looks for a message without waiting and keeps it for the check after the loop.
      return (timed_out = can_.client.Next(0)).has_value();
    }));
    EXPECT_EQ(timed_out->text, "1\tB2") << lost;
    // The clock stands still: the complete reply comes whatever the time it takes.
    EXPECT_EQ(can_.Request(test::Line(2, 0, telegram)), ReplyLine(2, 0, telegram))
        << lost;
  }
  const std::vector<std::string> lines = report_.Take();
  EXPECT_TRUE(Has(lines, "CAN: Incomplete Vesk Frame dropped: Node: 5, Length: 12"));  // middle
  EXPECT_TRUE(Has(lines, "CAN: Incomplete Vesk Frame dropped: Node: 5, Length: 16"));  // last
}

// A node's receiver goes while the port thread may be filling it: each time a device opens on
// the node, frames of a telegram that never ends follow, and the device closes at once.
TEST_F(CanDriverTest, ANodeIsReleasedWhileItsFramesArrive) {
  for (int round = 0; round < 50; ++round) {
    const int handle = OpenNode(5);
    for (int frame = 0; frame < 20; ++frame) {
      // A count of 1 promises another frame each time, so no telegram is ever completed and the
      // receiver always holds bytes when the device closes.
      can_.bus.Transmit(CanTelegramIdent(5, 255, 1), "12345678");
    }
    ASSERT_EQ(can_.Close(handle), "CloseDevice\tOK");
  }
  // After fifty rounds no channel may be left over from a close that met arriving frames.
  EXPECT_EQ(can_.Driver().OpenChannelCount(), 0);
}

TEST(CanDriverSettingsTest, ValuesOutsideTheirRangesKeepTheDefaults) {
  // No server is needed: settings are read and checked without opening the port.
  TCANDriver driver;
  EXPECT_EQ(driver.InterfaceSelection(), 0);
  EXPECT_EQ(driver.BaudRateSelection(), 2);
  EXPECT_EQ(driver.MasterNode(), 255);
  EXPECT_EQ(driver.ChannelCount(), 256);
  EXPECT_EQ(driver.TypeName(), "CAN");
  EXPECT_EQ(driver.GetStatusText(), "Offline");
  // Each value lies outside its range: rates end at index 6, nodes at 255, and the single
  // interface has index 0.
  const auto out_of_range = MakeRef<TSLDictionary>();
  out_of_range->SetInteger("BaudRateSelection", 9);
  out_of_range->SetInteger("VeskMasterMACID", 300);
  out_of_range->SetInteger("InterfaceSelection", 1);
  driver.LoadSettings(*out_of_range);
  EXPECT_EQ(driver.BaudRateSelection(), 2);
  EXPECT_EQ(driver.MasterNode(), 255);
  EXPECT_EQ(driver.InterfaceSelection(), 0);
  const auto text = MakeRef<TSLDictionary>();
  // The number would be in range, but it is a string; it is not converted, and the master stays
  // 255.
  text->SetString("VeskMasterMACID", "7");
  driver.LoadSettings(*text);
  EXPECT_EQ(driver.MasterNode(), 255);
  // The limits themselves are accepted: the last bit rate, and node 0, which must not be taken for
  // a missing value.
  const auto in_range = MakeRef<TSLDictionary>();
  in_range->SetInteger("BaudRateSelection", 6);
  in_range->SetInteger("VeskMasterMACID", 0);
  driver.LoadSettings(*in_range);
  EXPECT_EQ(driver.BaudRateSelection(), 6);
  EXPECT_EQ(driver.MasterNode(), 0);
}

}  // namespace
}  // namespace tav
