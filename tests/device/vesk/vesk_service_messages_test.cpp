/*
 * Plays the Vesk server by hand to check how the connection's login and close steps react to
 * single replies. One test node receives the telegram requests, the other the open and close
 * commands. A test takes the next request, which also records who sent it, and then answers that
 * sender with the message type of the step it wants to address. By sending wrong, refused or
 * unreadable replies it can see which step moves on, what box appears and whether a device is left
 * to close.
 */
#include "device/vesk/vesk_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/model/model_item.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/message_dlg_handler.h"
#include "tests/device/device_fixture.h"
#include "tests/sim/drive_layout.h"
#include "tests/support/message_client.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

// The connection of a GUEST device on "COM1" talks to two test nodes in the Vesk server's place,
// which the test answers itself.
class VeskServiceMessagesTest : public testing::Test, public test::DeviceFixture {
 protected:
  VeskServiceMessagesTest() {
    manager_.RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
    SetMessageDlgHandler([this](const std::string& text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) {
      boxes_.push_back(text);
      return static_cast<int>(mrOk);
    });
    device_.SetDeviceVar("PortName", "COM1");
    device_.SetDeviceVar("UserName", "GUEST");
    manager_.Model().Root().AddChild(device_.ModelItem());
    device_.CreateServices();
  }
  ~VeskServiceMessagesTest() override { SetMessageDlgHandler(nullptr); }

  TVeskService& Vesk() { return dynamic_cast<TVeskService&>(device_.GetService("VeskService")); }

  // The next request a node got: "<type>|<text>"; the connection's node is remembered.
  std::string Request(test::MessageClient& node) {
    // The connection may still have work queued that sends the request, so the scheduler runs
    // first. A request that does not come gives "(none)", which fails the comparison with a
    // readable text.
    PumpReady();
    const auto request = node.Next(1000);
    if (!request) return "(none)";
    // Reply sends to this node, so a test has to take a request before it can answer.
    connection_ = request->source_node;
    return std::to_string(request->type) + "|" + request->text;
  }
  void Reply(test::MessageClient& node, const std::string& text, uint8_t type) {
    node.Send(connection_, text, type);
    PumpReady();
  }
  void PumpReady() { RunReady(); }
  // A reply line to a telegram request of the connection.
  static std::string ReplyLine(uint8_t result, const std::string& telegram) {
    // The fields are hexadecimal without padding: result 0 with the one byte 02 gives "FF", "0",
    // "1", "2", and result B2 without a telegram gives "FF", "B2", "0", with tabs between.
    std::string text = Format("FF\t%X\t%X", result, static_cast<unsigned>(telegram.size()));
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    for (char byte : telegram) text += Format("\t%X", static_cast<uint8_t>(byte));
    return text;
  }
  // Starts the device and answers its open, version and firmware name requests.
  void LogIn() {
    device_.StartupServices([this](TDevice&) { ++started_; });
    EXPECT_EQ(Request(commands_), "1|OpenDevice\tCOM1\t0\t0\t5");
    Reply(commands_, "OpenDevice\tOK\t3", 1);
    // The 3 after "FF" is the handle from the open's reply; then come the telegram's length and
    // its bytes.
    EXPECT_EQ(Request(requests_), "3|FF\t3\t1\t1");
    Reply(requests_, ReplyLine(0, sim::DriveLayout().VersionAnswer()), 3);
    EXPECT_EQ(Request(requests_), "7|FF\t3\t5\t30\t48\t7\t20\t20");
    // The answer repeats the request's code 30, followed by a zero byte and the name itself.
    Reply(requests_, ReplyLine(0, "\x30" + std::string(1, '\0') + "FW"), 7);
  }

  // Order matters here: messaging has to exist before the clients, and the clients are expected to
  // get node numbers 0 and 1 in the order they are declared.
  test::MessagingCreated messaging_;
  test::MessageClient requests_;  // node 0
  test::MessageClient commands_;  // node 1
  TDevice& device_ = manager_.CreateDevice("BOX1", "VeskOnline");
  uint16_t connection_ = 0;
  int started_ = 0;
  std::vector<std::string> boxes_;
};

TEST_F(VeskServiceMessagesTest, RepliesThatNoStepWaitsForChangeNothing) {
  device_.StartupServices([this](TDevice&) { ++started_; });
  EXPECT_EQ(Request(commands_), "1|OpenDevice\tCOM1\t0\t0\t5");
  // A close answer of type 2 while the open, type 1, is awaited must not end the step.
  Reply(commands_, "CloseDevice\tOK", 2);
  Reply(commands_, "OpenDevice\tOK\t3", 1);
  EXPECT_EQ(Request(requests_), "3|FF\t3\t1\t1");
  // A password, a firmware name and a logout answer while the version is awaited.
  Reply(requests_, ReplyLine(0, "\x88" + std::string(1, '\0') + "pw"), 6);
  // Even an error result is dropped when its message type is not the one awaited.
  Reply(requests_, ReplyLine(0xB2, ""), 7);
  Reply(requests_, ReplyLine(0, "\x02"), 4);
  Reply(commands_, "junk", 9);
  EXPECT_EQ(Vesk().WorkState(), TVeskService::wsVersionAnswer);
  EXPECT_EQ(Vesk().FirmwareName(), "");
  Reply(requests_, ReplyLine(0, sim::DriveLayout().VersionAnswer()), 3);
  EXPECT_EQ(Request(requests_), "7|FF\t3\t5\t30\t48\t7\t20\t20");
  Reply(requests_, ReplyLine(0, "\x30" + std::string(1, '\0') + "FW"), 7);
  // The start's callback came once, in spite of the stray replies.
  EXPECT_EQ(started_, 1);
  EXPECT_EQ(Vesk().GetServiceStatus(), ssStarted);
  EXPECT_EQ(Vesk().FirmwareName(), "FW");
  EXPECT_EQ(Vesk().GetDeviceHandle(), 3u);
  EXPECT_TRUE(boxes_.empty());
}

// The device's next pass stops the connection, which has nothing left to close.
TEST_F(VeskServiceMessagesTest, AFailedCloseAtShutDownIsShownAndNotTriedAgain) {
  LogIn();
  bool stopped = false;
  device_.ShutDownServices([&stopped](TDevice&) { stopped = true; });
  EXPECT_EQ(Request(requests_), "4|FF\t3\t1\t2");
  Reply(requests_, ReplyLine(0xB2, ""), 4);  // the logout's answer does not matter
  EXPECT_EQ(Request(commands_), "2|CloseDevice\t3");
  Reply(commands_, "CloseDevice\tERROR\tno device with handle 3", 2);
  // A refused close still completes the stop: the status is stopped, not error. The device counts
  // as closed all the same, so no second CloseDevice goes out, as the empty queues show.
  EXPECT_TRUE(stopped);
  EXPECT_EQ(Vesk().GetServiceStatus(), ssStopped);
  EXPECT_EQ(boxes_, std::vector<std::string>{"no device with handle 3"});
  EXPECT_FALSE(Vesk().Opened());
  EXPECT_EQ(requests_.Pending() + commands_.Pending(), 0u);
}

TEST_F(VeskServiceMessagesTest, ARefusedOpenEndsInErrorAndLeavesNothingToClose) {
  // The first reply is a refusal, whose own text is shown. The other two say OK but carry a handle
  // that cannot be used, one negative and one not a number, and must end the same way as a
  // refusal.
  const struct {
    const char* reply;
    std::string box;
  } cases[] = {
      {"OpenDevice\tERROR\tVeskServer: port COM1 is occupied",
       "VeskServer: port COM1 is occupied"},
      {"OpenDevice\tOK\t-1",
       "VeskService: the server's device handle '-1' is wrong: out of range"},
      {"OpenDevice\tOK\tx", "VeskService: the server's device handle 'x' is wrong: 'x' is not a "
                            "valid integer value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    boxes_.clear();
    // The same device is started again in each round, so the stop below also has to bring it back
    // from the error to a state it can start from.
    device_.StartupServices([](TDevice&) {});
    EXPECT_EQ(Request(commands_), "1|OpenDevice\tCOM1\t0\t0\t5");
    Reply(commands_, c.reply, 1);
    EXPECT_EQ(Vesk().GetServiceStatus(), ssError);
    EXPECT_EQ(boxes_, std::vector<std::string>{c.box});
    EXPECT_FALSE(Vesk().Opened());
    device_.ShutDownServices([](TDevice&) {});
    PumpReady();
    EXPECT_EQ(Vesk().GetServiceStatus(), ssStopped);
    // Nothing was opened, so the stop must send neither a logout nor a close.
    EXPECT_EQ(requests_.Pending() + commands_.Pending(), 0u);
  }
}

TEST_F(VeskServiceMessagesTest, AReplyLineThatCannotBeReadFailsTheStep) {
  device_.StartupServices([](TDevice&) {});
  EXPECT_EQ(Request(commands_), "1|OpenDevice\tCOM1\t0\t0\t5");
  Reply(commands_, "OpenDevice\tOK\t3", 1);
  EXPECT_EQ(Request(requests_), "3|FF\t3\t1\t1");
  // The line announces three telegram bytes but carries only one.
  Reply(requests_, "FF\t0\t3\t1", 3);
  EXPECT_EQ(Vesk().GetServiceStatus(), ssError);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_TRUE(boxes_[0].starts_with("VeskService: a reply of the server cannot be read: "))
      << boxes_[0];
  EXPECT_TRUE(Vesk().Opened());  // closed at the shut-down
}

}  // namespace
}  // namespace tav
