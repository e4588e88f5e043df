// A server and client nodes in one process, joined over loopback: the client nodes log on under
// their own domains, and an echo queue answers what reaches it through the server. Plain sockets
// stand for peers that send what they like, or nothing.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/remote/kx_remote_message_converter.h"
#include "runtime/remote/kx_remote_node.h"
#include "runtime/remote/kx_remote_server.h"
#include "runtime/text/format.h"
#include "tests/support/debug_capture.h"
#include "tests/support/echo_queue.h"
#include "tests/support/echo_requests.h"
#include "tests/support/manual_timer_clock.h"
#include "tests/support/message_client.h"
#include "tests/support/message_of.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"
#include "tests/support/silent_peer.h"

namespace tav {
namespace {

using test::MessageOf;
using test::WaitUntil;

sockaddr_in Loopback(const char* address, uint16_t port) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_port = htons(port);
  inet_pton(AF_INET, address, &result.sin_addr);
  return result;
}

// A plain socket of the test; from names the local address it is bound to.
class PlainSocket {
 public:
  explicit PlainSocket(const char* from = "127.0.0.1")
      : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const int on = 1;
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const sockaddr_in local = Loopback(from, 0);
    EXPECT_EQ(bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0);
  }
  ~PlainSocket() { close(socket_); }
  PlainSocket(const PlainSocket&) = delete;
  PlainSocket& operator=(const PlainSocket&) = delete;

  // 0, or the error of the connect.
  int Connect(uint16_t port, const char* to = "127.0.0.1") {
    const sockaddr_in server = Loopback(to, port);
    return connect(socket_, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0 ? 0
                                                                                           : errno;
  }
  void Write(const std::string& bytes) {
    ASSERT_EQ(send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  void EndWriting() { shutdown(socket_, SHUT_WR); }
  // Whether the other side closes the connection, waiting for that with a generous bound.
  bool Closed() {
    pollfd wait{socket_, POLLIN, 0};
    char bytes[256];
    while (poll(&wait, 1, 5000) == 1) {
      if (recv(socket_, bytes, sizeof bytes, 0) <= 0) return true;
    }
    return false;
  }
  uint16_t Port() const {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &size);
    return ntohs(local.sin_port);
  }
  int Get() const { return socket_; }

 private:
  const int socket_;
};

// The bytes of count frames with payloads of payload_size.
size_t FramesSize(int count, size_t payload_size) {
  return static_cast<size_t>(count) * (TKxRemoteMessageConverter::kHeaderSize + payload_size);
}

class RemoteLinkTest : public ::testing::Test {
 protected:
  void Serve(TKxRemoteServerSettings settings = {}, const std::string& first_node_id = "100") {
    server_ = std::make_unique<TKxRemoteServer>(std::move(settings), [this](uint8_t node_id) {
      const std::lock_guard guard(closed_lock_);
      closed_.push_back(node_id);
    });
    server_->Listen("0", first_node_id);
  }
  // The node ids of the connections the server was told closed, in their order.
  std::vector<uint8_t> Closed() const {
    const std::lock_guard guard(closed_lock_);
    return closed_;
  }
  std::unique_ptr<TKxRemoteNode> Client(uint8_t node_id) {
    return ClientOf(node_id, server_->Port());
  }
  std::unique_ptr<TKxRemoteNode> ClientOf(uint8_t node_id, uint16_t port,
                                          const std::string& host = "127.0.0.1") {
    auto node = std::make_unique<TKxRemoteNode>();
    node->Connect(std::to_string(node_id), std::to_string(port), host, protocol_);
    return node;
  }
  // A peer of the server from its own socket.
  std::unique_ptr<PlainSocket> Peer(const char* from = "127.0.0.1") {
    auto peer = std::make_unique<PlainSocket>(from);
    EXPECT_EQ(peer->Connect(server_->Port()), 0);
    return peer;
  }
  // Sends text to the echo queue through the client node of domain; the answer.
  std::optional<test::MessageClient::Received> Echo(uint8_t domain, const std::string& text) {
    client_.Send(echo_.Index(), text, 4, domain);
    return client_.Next();
  }
  // A frame to the test's message client.
  std::string Frame(const std::string& payload) const { return FrameTo(client_.Index(), payload); }
  static std::string FrameTo(uint16_t receiver, const std::string& payload, uint16_t source = 9,
                             uint8_t type = 1) {
    TKxMessage* message = KxGetMessage();
    message->SetSourceNode(source);
    message->SetReceiver(receiver, 0, type);
    message->SetText(payload);
    std::string frame = TKxRemoteMessageConverter::Encode(*message);
    KxReleaseMessage(message);
    return frame;
  }
  // The text of the next message the test's client gets, "(none)" when none comes.
  std::string NextText(uint8_t expected_source_domain) {
    const auto next = client_.Next();
    if (!next) return "(none)";
    EXPECT_EQ(next->source_domain, expected_source_domain) << next->text;
    return next->text;
  }
  bool LineArrives(const std::string& line) {
    return WaitUntil([&] {
      const std::vector<std::string> lines = capture_.Lines();
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    });
  }

  // The next message the test's client gets, as "<type> <text> from <node>", "(none)" when none
  // comes; its source domain is the client node's.
  std::string NextAnswer() {
    const auto next = client_.Next();
    if (!next) return "(none)";
    EXPECT_EQ(next->source_domain, 22) << next->text;
    return Format("%d %s from %u", next->type, next->text, next->source_node);
  }

  test::MessagingCreated messaging_;
  test::DebugCapture capture_;
  test::EchoQueue echo_;
  test::MessageClient client_;
  test::EchoRequests protocol_;
  mutable std::mutex closed_lock_;  // the nodes' threads tell
  std::vector<uint8_t> closed_;
  std::unique_ptr<TKxRemoteServer> server_;
};

TEST_F(RemoteLinkTest, ARequestCrossesBothNodesAndItsAnswerComesBack) {
  Serve();
  const auto client = Client(22);  // what it sends at once waits for the connection
  const auto answer = Echo(22, "ABC");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->text, "ABC");
  EXPECT_EQ(answer->type, 4);
  EXPECT_EQ(answer->source_node, echo_.Index());
  EXPECT_EQ(answer->source_domain, 22);
  EXPECT_EQ(echo_.SourceDomains(), std::vector<uint8_t>{100});
  EXPECT_TRUE(client->Connected());
  EXPECT_EQ(capture_.Lines(), std::vector<std::string>{"[0000] ***INFO: Remote link: node 100, "
                                                       "peer 127.0.0.1: a client connected"});
}

// What the user of a server watches: the clients that come, go or are refused, also without the
// debug mode.
TEST_F(RemoteLinkTest, TheServersClientsComingAndGoingAreShownWhateverTheDebugMode) {
  capture_.Manager().SetDebugMode(false);
  Serve();
  auto peer = Peer();
  EXPECT_TRUE(LineArrives("[0000] ***INFO: Remote link: node 100, peer 127.0.0.1: a client "
                          "connected"));
  peer.reset();
  EXPECT_TRUE(LineArrives("[0000] ***INFO: Remote link: node 100, peer 127.0.0.1: the peer "
                          "closed the connection"));
  EXPECT_TRUE(Peer("127.0.0.2")->Closed());
  EXPECT_TRUE(LineArrives("[0001] ***WARNING: Remote link: peer 127.0.0.2 refused"));
  DebugInfo("only in debug mode");
  EXPECT_EQ(capture_.Lines().size(), 3u) << ::testing::PrintToString(capture_.Lines());
}

TEST_F(RemoteLinkTest, ConnectionsGetTheNextNodeIdsAndTheyEndAt255) {
  for (const std::string first : {"100", "254"}) {
    Serve({}, first);
    std::vector<std::unique_ptr<TKxRemoteNode>> clients;
    for (const uint8_t domain : {22, 23, 24}) {
      if (first == "254" && domain == 24) break;
      clients.push_back(Client(domain));
      ASSERT_TRUE(Echo(domain, "x"));
    }
  }
  EXPECT_EQ(echo_.SourceDomains(), (std::vector<uint8_t>{100, 101, 102, 254, 255}));

  const auto third = Peer();
  EXPECT_TRUE(third->Closed());
  EXPECT_TRUE(LineArrives("[0002] ***ERROR: Remote link: peer 127.0.0.1 refused, node ids end at 255"));
}

TEST_F(RemoteLinkTest, OnlyAllowedPeersAreServed) {
  Serve({"127.0.0.1", {"127.0.0.1"}});
  const auto stranger = Peer("127.0.0.2");
  EXPECT_TRUE(stranger->Closed());
  EXPECT_TRUE(LineArrives("[0001] ***WARNING: Remote link: peer 127.0.0.2 refused"));
  const auto client = Client(22);
  ASSERT_TRUE(Echo(22, "x"));
  EXPECT_EQ(echo_.SourceDomains(), std::vector<uint8_t>{100});  // the refused peer took no id

  Serve({"127.0.0.1", {}});
  EXPECT_TRUE(Peer()->Closed());
  EXPECT_TRUE(LineArrives("[0001] ***WARNING: Remote link: peer 127.0.0.1 refused"));
}

TEST_F(RemoteLinkTest, UnsetTheServerListensOnLoopbackAndServesItOnly) {
  Serve();
  EXPECT_EQ(server_->Address(), "127.0.0.1");
  EXPECT_EQ(PlainSocket().Connect(server_->Port(), "127.0.0.2"), ECONNREFUSED);
  EXPECT_TRUE(Peer("127.0.0.2")->Closed());
  EXPECT_TRUE(LineArrives("[0001] ***WARNING: Remote link: peer 127.0.0.2 refused"));
}

TEST_F(RemoteLinkTest, ListenRefusesWhatIsNoAddressPortOrNodeId) {
  Serve();
  const std::string busy = std::to_string(server_->Port());
  struct Case {
    TKxRemoteServerSettings settings;
    std::string port, first_node_id, message;
  } const cases[] = {
      {{"localhost", {"127.0.0.1"}}, "0", "100",
       "TKxRemoteServer.Listen: listen address 'localhost' is no IPv4 address"},
      {{"127.0.0.1", {"127.0.0.1", "10.0.0.256"}}, "0", "100",
       "TKxRemoteServer.Listen: allowed peer '10.0.0.256' is no IPv4 address"},
      {{}, "65536", "100", "TKxRemoteServer.Listen: port '65536' is not a port number"},
      {{}, "0", "0", "TKxRemoteServer.Listen: node id '0' is not a number from 1 to 255"},
      {{}, "0", "256", "TKxRemoteServer.Listen: node id '256' is not a number from 1 to 255"},
      {{}, busy, "100",
       "TKxRemoteServer.Listen: cannot listen on 127.0.0.1:" + busy + ": Address already in use"},
  };
  for (const Case& c : cases) {
    TKxRemoteServer server(c.settings);
    EXPECT_EQ(MessageOf([&] { server.Listen(c.port, c.first_node_id); }), c.message);
  }
}

TEST_F(RemoteLinkTest, ConnectRefusesWhatIsNoNodeIdOrPort) {
  TKxRemoteNode node;
  struct Case {
    std::string node_id, port, message;
  } const cases[] = {
      {"0", "8000", "TKxRemoteNode.Connect: node id '0' is not a number from 1 to 255"},
      {"x", "8000", "TKxRemoteNode.Connect: node id 'x' is not a number from 1 to 255"},
      {"22", "", "TKxRemoteNode.Connect: port '' is not a port number"},
      {"22", "8000x", "TKxRemoteNode.Connect: port '8000x' is not a port number"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageOf([&] { node.Connect(c.node_id, c.port, "127.0.0.1", protocol_); }),
              c.message);
  }
}

TEST_F(RemoteLinkTest, FramesArriveHoweverTheStreamIsCut) {
  Serve();
  const auto peer = Peer();
  const std::string split = Frame("split");
  struct Case {
    std::vector<std::string> writes;
    std::vector<std::string> payloads;
  } const cases[] = {
      {{Frame("one") + Frame("two")}, {"one", "two"}},
      {{split.substr(0, 10), split.substr(10)}, {"split"}},
      {{split.substr(0, 23), split.substr(23)}, {"split"}},
      {{Frame("")}, {""}},
  };
  for (const Case& c : cases) {
    for (const std::string& bytes : c.writes) peer->Write(bytes);
    for (const std::string& payload : c.payloads) EXPECT_EQ(NextText(100), payload);
  }
  EXPECT_EQ(client_.Pending(), 0u);
}

TEST_F(RemoteLinkTest, AThousandFramesWrittenAByteAtATimeAllArrive) {
  Serve();
  const auto peer = Peer();
  std::string stream;
  for (int i = 0; i < 1000; ++i) stream += Frame(std::to_string(i));
  for (const char byte : stream) peer->Write(std::string(1, byte));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(NextText(100), std::to_string(i));
}

TEST_F(RemoteLinkTest, AFrameThatCannotBeTrustedClosesItsConnection) {
  Serve();
  std::string too_short = Frame("PASSWORD ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  too_short.replace(0, 8, "00000001");  // the rest of the payload stands where a header should
  struct Case {
    std::string bytes;
    bool end_inside;
    std::string fault;
    std::vector<std::string> arriving;  // what comes before the fault
  } const cases[] = {
      {"0000000x0000100002000", false, "frame header is no number", {}},
      {"167772170000100002000", false, "frame length 16777217 above 16777216", {}},
      {"000000000000165536000", false, "receiver node 65536 above 65535", {}},
      {"000000000000100002256", false, "type 256 above 255", {}},
      {too_short, false, "frame header is no number", {"P"}},
      {Frame("PASSWORD cut").substr(0, 25), true, "connection closed inside a frame", {}},
  };
  unsigned node_id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const auto peer = Peer();
    peer->Write(Frame("PASSWORD before") + c.bytes + (c.end_inside ? "" : Frame("after")));
    if (c.end_inside) peer->EndWriting();
    EXPECT_EQ(NextText(node_id), "PASSWORD before");
    for (const std::string& payload : c.arriving) EXPECT_EQ(NextText(node_id), payload);
    EXPECT_TRUE(peer->Closed());
    EXPECT_TRUE(LineArrives(Format("[0002] ***ERROR: Remote link: node %u, peer 127.0.0.1: %s, "
                                   "connection closed",
                                   node_id, c.fault)));
    ++node_id;
  }
  const auto last = Peer();  // open while the lines are counted: its close is logged too
  last->Write(Frame("served"));
  EXPECT_EQ(NextText(node_id), "served");
  EXPECT_EQ(client_.Pending(), 0u);  // nothing from a fault on
  const std::vector<std::string> lines = capture_.Lines();
  EXPECT_EQ(lines.size(), 2 * std::size(cases) + 1);  // each connected, and each faulty one closed
  for (const std::string& line : lines) EXPECT_EQ(line.find("PASSWORD"), std::string::npos);
}

TEST_F(RemoteLinkTest, AFrameForNoReceiverIsReportedAndTheNextOneArrives) {
  Serve();
  const auto peer = Peer();
  peer->Write(FrameTo(60000, "lost") + Frame("next"));
  EXPECT_EQ(NextText(100), "next");
  EXPECT_TRUE(LineArrives("[0002] ***ERROR: Remote link: node 100, peer 127.0.0.1: Message "
                          "receiver node doesn't exist"));
  peer->Write(Frame("still served"));
  EXPECT_EQ(NextText(100), "still served");
}

// A node that serves a client which is gone drops what is sent to it: nobody waits for it.
TEST_F(RemoteLinkTest, AServedNodeWhoseClientIsGoneDropsItsMessagesWithOneWarning) {
  Serve();
  const auto peer = Peer();
  peer->Write("0000000x0000100002000");
  EXPECT_TRUE(LineArrives("[0002] ***ERROR: Remote link: node 100, peer 127.0.0.1: frame header "
                          "is no number, connection closed"));
  for (int i = 0; i < 3; ++i) client_.Send(9, "dropped", 0, 100);
  EXPECT_TRUE(LineArrives("[0001] ***WARNING: Remote link: node 100, peer 127.0.0.1: not "
                          "connected, its messages are dropped"));
  server_.reset();
  EXPECT_EQ(capture_.Lines().size(), 3u) << ::testing::PrintToString(capture_.Lines());
}

// However a connection served ends before the server, the server is told its node id and the
// log says why; connections still open when the server ends are not told.
TEST_F(RemoteLinkTest, AServedConnectionThatEndsIsToldByItsNodeId) {
  Serve();
  const std::string info = "[0000] ***INFO: ", error = "[0002] ***ERROR: ";
  const std::string closed = "the peer closed the connection";
  struct Case {
    std::string name;
    std::function<void(std::unique_ptr<PlainSocket>&)> end;
    std::string level, fault;
  } const cases[] = {
      {"closed", [](auto& peer) { peer.reset(); }, info, closed},
      {"reset",
       [](auto& peer) {
         const linger at_once{1, 0};  // the close resets the connection
         setsockopt(peer->Get(), SOL_SOCKET, SO_LINGER, &at_once, sizeof at_once);
         peer.reset();
       },
       info, closed},
      {"broken", [](auto& peer) { peer->Write("0000000x0000100002000"); }, error,
       "frame header is no number, connection closed"},
  };
  uint8_t node_id = 100;
  std::vector<uint8_t> told;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto peer = Peer();
    peer->Write(Frame("before"));
    EXPECT_EQ(NextText(node_id), "before");  // served
    c.end(peer);
    told.push_back(node_id);
    EXPECT_TRUE(WaitUntil([&] { return Closed() == told; })) << testing::PrintToString(Closed());
    EXPECT_TRUE(LineArrives(
        Format("%sRemote link: node %u, peer 127.0.0.1: %s", c.level, node_id, c.fault)));
    ++node_id;
  }
  const auto open_peer = Peer();
  const auto client = Client(22);
  ASSERT_TRUE(Echo(22, "x"));
  server_.reset();
  ASSERT_TRUE(WaitUntil([&] { return client->LinkEnded().State(); }));
  EXPECT_EQ(Closed(), told);
}

// Requests that wait for their answers when the peer closes the connection, and those sent
// after, are answered in the server's place, from the node they went to and of their type.
TEST_F(RemoteLinkTest, AClosedLinkAnswersEveryRequestInTheServersPlace) {
  test::SilentPeer server;
  const auto client = ClientOf(22, server.Port());
  ASSERT_TRUE(server.Accept());
  client_.Send(7, "first", 3, 22);
  client_.Send(8, "second", 4, 22);
  ASSERT_TRUE(server.Read(FramesSize(2, 5)));
  server.Close();
  EXPECT_EQ(NextAnswer(), "3 closed: first from 7");
  EXPECT_EQ(NextAnswer(), "4 closed: second from 8");
  ASSERT_TRUE(WaitUntil([&] { return client->LinkEnded().State(); }));
  EXPECT_EQ(client->Fault(),
            "Remote link: node 22, peer 127.0.0.1: the peer closed the connection");
  client_.Send(7, "later", 5, 22);
  EXPECT_EQ(NextAnswer(), "5 closed: later from 7");
  EXPECT_EQ(client->Failure().kind, TKxLinkFailure::kClosed);
  EXPECT_TRUE(capture_.Lines().empty()) << ::testing::PrintToString(capture_.Lines());
}

// The server may serve the requests awaited one after the other: an answer gives those left
// their time anew. Once it has let one request's time go by without any answer, every request
// awaited fails, and the link closes, since a late answer could pass for one to a newer request.
TEST_F(RemoteLinkTest, AServerSilentForTheTimeOfARequestAwaitedFailsItsLink) {
  test::ManualTimerClock clock;
  test::SilentPeer server;
  const auto client = ClientOf(22, server.Port());  // each request may take 60000 ms
  ASSERT_TRUE(server.Accept());
  client_.Send(7, "A", 3, 22);
  client_.Send(7, "B", 4, 22);
  ASSERT_TRUE(server.Read(FramesSize(2, 1)));
  clock.Advance(50000);
  ASSERT_TRUE(server.Write(FrameTo(client_.Index(), "answer A", 7, 3)));
  EXPECT_EQ(NextAnswer(), "3 answer A from 7");
  clock.Advance(59000);  // 60000 ms for B from A's answer on, not from its sending
  ASSERT_TRUE(WaitUntil([&] { return clock.CaughtUp(); }));
  ASSERT_TRUE(server.Write(FrameTo(client_.Index(), "answer B", 7, 4)));
  EXPECT_EQ(NextAnswer(), "4 answer B from 7");

  client_.Send(8, "C", 5, 22);
  ASSERT_TRUE(server.Read(FramesSize(1, 1)));
  ASSERT_TRUE(clock.AdvanceUntil(1000, [&] { return client_.Pending() > 0; }));
  EXPECT_EQ(NextAnswer(), "5 silent: C from 8");
  ASSERT_TRUE(WaitUntil([&] { return client->LinkEnded().State(); }));
  EXPECT_FALSE(client->Connected());
  const std::string fault =
      "Remote link: node 22, peer 127.0.0.1: no answer within 60000 ms, connection closed";
  EXPECT_EQ(client->Fault(), fault);
  EXPECT_EQ(client->Failure().kind, TKxLinkFailure::kSilent);
  EXPECT_EQ(client->Failure().silent_ms, 60000);
  EXPECT_TRUE(LineArrives("[0002] ***ERROR: " + fault));
  client_.Send(8, "D", 6, 22);
  EXPECT_EQ(NextAnswer(), "6 silent: D from 8");
}

// A frozen server: the requests sent after the first one do not put off its failure, which comes
// once the first one's time has gone by, not after the sum of the times of all.
TEST_F(RemoteLinkTest, RequestsThatFollowDoNotPutOffTheFailureOfASilentServer) {
  test::ManualTimerClock clock;
  test::SilentPeer server;
  const auto client = ClientOf(22, server.Port());  // each request may take 60000 ms
  ASSERT_TRUE(server.Accept());
  client_.Send(7, "A", 3, 22);
  ASSERT_TRUE(server.Read(FramesSize(1, 1)));
  for (const std::string text : {"B", "C"}) {
    clock.Advance(20000);
    ASSERT_TRUE(WaitUntil([&] { return clock.CaughtUp(); }));
    client_.Send(8, text, 4, 22);
    ASSERT_TRUE(server.Read(FramesSize(1, 1)));
  }
  EXPECT_TRUE(client->Connected());  // 40000 ms after A
  clock.Advance(20000);
  ASSERT_TRUE(WaitUntil([&] { return client_.Pending() == 3; }, 60000));
  EXPECT_EQ(NextAnswer(), "3 silent: A from 7");
  EXPECT_EQ(NextAnswer(), "4 silent: B from 8");
  EXPECT_EQ(NextAnswer(), "4 silent: C from 8");
}

// A server that sends what is no frame of the link fails the client's link as one that speaks
// another protocol; one that stops inside a frame, as a connection lost.
TEST_F(RemoteLinkTest, AServerThatSpeaksNoLinkProtocolFailsTheLinkForThat) {
  struct Case {
    std::string bytes;
    bool then_closed;
    TKxLinkFailure::TKind kind;
    std::string reason;
  } const cases[] = {
      {"0000000x0000100002000", false, TKxLinkFailure::kGarbled, "frame header is no number"},
      {Frame("cut").substr(0, 23), true, TKxLinkFailure::kLost,
       "connection closed inside a frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    test::SilentPeer server;
    const auto client = ClientOf(22, server.Port());
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(server.Write(c.bytes));
    if (c.then_closed) server.Close();
    ASSERT_TRUE(WaitUntil([&] { return client->LinkEnded().State(); }));
    EXPECT_EQ(client->Failure().kind, c.kind);
    EXPECT_EQ(client->Failure().reason, c.reason);
  }
}

// A connect refused, or not answered within its time-out, ends: the error line names host and
// port, and is the fault that those waiting for the link find.
TEST_F(RemoteLinkTest, AFailedConnectEndsNamingHostAndPort) {
  PlainSocket listener;
  ASSERT_EQ(listen(listener.Get(), 0), 0);
  PlainSocket queued;  // fills the listener's queue: the next connect is not answered
  ASSERT_EQ(queued.Connect(listener.Port()), 0);
  PlainSocket unused;  // bound, but nobody listens there
  struct Case {
    uint16_t port;
    int32_t timeout_ms;  // the refusal comes well within its time, however slow the machine
    std::string fault;
  } const cases[] = {
      {unused.Port(), 60000, "Connection refused"},
      {listener.Port(), 100, "no answer within 100 ms"},
  };
  for (const Case& c : cases) {
    TKxRemoteNode client;
    client.Connect("22", std::to_string(c.port), "127.0.0.1", protocol_, c.timeout_ms);
    ASSERT_TRUE(WaitUntil([&] { return client.ConnectEnded().State(); }));
    const std::string fault =
        Format("Remote link: node 22 cannot connect to 127.0.0.1:%u: %s", c.port, c.fault);
    EXPECT_EQ(client.Fault(), fault);
    EXPECT_EQ(client.Failure().kind, TKxLinkFailure::kNotConnected);
    EXPECT_EQ(client.Failure().reason, c.fault);
    EXPECT_FALSE(client.Connected());
    EXPECT_TRUE(client.LinkEnded().State());
    EXPECT_TRUE(LineArrives("[0002] ***ERROR: " + fault));
  }
}

TEST_F(RemoteLinkTest, AConnectMadeEndsWithoutFaultAndAClosedOneTellsWhy) {
  Serve();
  const auto client = Client(22);
  ASSERT_TRUE(WaitUntil([&] { return client->ConnectEnded().State(); }));
  EXPECT_TRUE(client->Connected());
  EXPECT_EQ(client->Fault(), "");
  EXPECT_FALSE(client->LinkEnded().State());
  server_.reset();
  ASSERT_TRUE(WaitUntil([&] { return client->LinkEnded().State(); }));
  EXPECT_FALSE(client->Connected());
  EXPECT_EQ(client->Fault(),
            "Remote link: node 22, peer 127.0.0.1: the peer closed the connection");
}

// The host's name is looked up within the connect's time.
TEST_F(RemoteLinkTest, AClientReachesItsServerByTheHostsName) {
  Serve();
  const auto client = ClientOf(22, server_->Port(), "localhost");
  const auto answer = Echo(22, "by name");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->text, "by name");
  EXPECT_EQ(client->PeerAddress(), "localhost");
}

}  // namespace
}  // namespace tav
