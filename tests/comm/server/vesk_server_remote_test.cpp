// Clients of other program instances use the drive behind "COM1" through the remote server that
// the Vesk server makes for them, as the program in server mode does. Each client has a link node
// of its own, as a client program has, and speaks the Vesk server's messages from a message node
// behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/client/vesk_link_requests.h"
#include "comm/server/vesk_server.h"
#include "runtime/remote/kx_remote_node.h"
#include "runtime/remote/kx_remote_server.h"
#include "runtime/text/format.h"
#include "tests/comm/request_lines.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/support/debug_capture.h"
#include "tests/support/message_client.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

using test::HexBytes;
using test::Line;

// The server's domain at a client, which its link node takes.
constexpr uint8_t kServerDomain = 22;
constexpr uint16_t kSpeedUpid = 1000;
const std::string kSpeed("\x39\x30\x00\x00", 4);

class RemoteClient {
 public:
  RemoteClient(uint16_t port, const TKxRemoteRequests& protocol) {
    link_.Connect(std::to_string(kServerDomain), std::to_string(port), "127.0.0.1", protocol);
  }

  // The device's handle, after the drive answered the login; -1 when either failed.
  int Login() {
    const std::string opened = Ask(kVeskCommandNode, "OpenDevice\tCOM1\t0\t0\t5", 1);
    const std::string ok = "OpenDevice\tOK\t";
    if (!opened.starts_with(ok)) return -1;
    const int handle = std::stoi(opened.substr(ok.size()));
    const std::string answer = "1\t0\t" + HexBytes(sim::DriveModel::VersionAnswer());
    return Ask(kVeskRequestNode, Line(1, handle, "\x01")) == answer ? handle : -1;
  }
  // The read of the speed, answered or not.
  void SendRead(int handle) {
    node_.Send(kVeskRequestNode, Line(2, handle, ReadRequest()), 0, kServerDomain);
  }
  std::string Read(int handle) {
    SendRead(handle);
    return Answer();
  }
  std::string Close(int handle) {
    return Ask(kVeskCommandNode, Format("CloseDevice\t%X", handle), 1);
  }

  static std::string ReadRequest() {
    return std::string("\x88\x01", 2) + static_cast<char>(kSpeedUpid & 0xFF) +
           static_cast<char>(kSpeedUpid >> 8);
  }

 private:
  std::string Ask(uint16_t node, const std::string& text, uint8_t type = 0) {
    node_.Send(node, text, type, kServerDomain);
    return Answer();
  }
  std::string Answer() {
    const auto answer = node_.Next();
    return answer ? answer->text : "(none)";
  }

  TKxRemoteNode link_;
  test::MessageClient node_;  // goes first: what comes after finds the link there
};

class VeskServerRemoteTest : public ::testing::Test {
 protected:
  VeskServerRemoteTest() {
    line_.drive.Memory().SetParameter(kSpeedUpid, kSpeed);
    remote_server_->Listen("0", "100");
  }

  std::unique_ptr<RemoteClient> Client() {
    return std::make_unique<RemoteClient>(remote_server_->Port(), protocol_);
  }
  bool Logged(const std::string& line) {
    return test::WaitUntil([&] {
      const std::vector<std::string> lines = debug_.Lines();
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    });
  }

  test::MessagingCreated messaging_;
  test::ScopedMainScheduler scheduler_;
  test::DebugCapture debug_;
  test::SimulatedDriveLine line_;
  TVeskLinkRequests protocol_{"127.0.0.1", line_.server.Timeouts()};
  std::unique_ptr<TKxRemoteServer> remote_server_ = line_.server.NewRemoteServer({});
};

// A client that goes without logging out, even while its read waits for the drive, leaves the
// drive's port to the next client, which logs in and reads.
TEST_F(VeskServerRemoteTest, AClientThatGoesLeavesThePortToTheNext) {
  struct Case {
    std::string name;
    std::function<void(RemoteClient&, int handle)> before_going;
  } const cases[] = {
      {"after its login", [](RemoteClient&, int) {}},
      {"while its read waits",
       [this](RemoteClient& client, int handle) {
         line_.drive.SetSilentAt(1);
         const size_t requests = line_.drive.Requests().size();
         client.SendRead(handle);
         ASSERT_TRUE(line_.drive.WaitForRequests(requests + 1));
       }},
  };
  unsigned node_id = 100;
  int handle = 0;
  const std::string read = "2\t0\t" + HexBytes(std::string("\x88\x00", 2) + kSpeed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto first = Client();
    ASSERT_EQ(first->Login(), handle);
    c.before_going(*first, handle);
    first.reset();
    EXPECT_TRUE(Logged(Format("[0000] ***INFO: Remote link: node %u, peer 127.0.0.1: the peer "
                              "closed the connection",
                              node_id)));
    EXPECT_TRUE(Logged(Format("[0001] ***WARNING: VeskServer: COM1 closed (handle %d), its client "
                              "of domain %u is gone",
                              handle, node_id)));

    const auto next = Client();
    ASSERT_EQ(next->Login(), handle + 1);
    EXPECT_EQ(next->Read(handle + 1), read);
    EXPECT_EQ(next->Close(handle + 1), "CloseDevice\tOK");
    node_id += 2;
    handle += 2;
  }
}

}  // namespace
}  // namespace tav
