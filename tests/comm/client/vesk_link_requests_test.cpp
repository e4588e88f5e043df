#include "comm/client/vesk_link_requests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

#include "comm/client/vesk_actor_implementation.h"
#include "comm/client/vesk_client.h"
#include "comm/client/vesk_server_domain.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "comm/patterns/memory/get_word_pattern.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "comm/server/server_actor.h"
#include "comm/server/vesk_result.h"
#include "comm/server/vesk_server.h"
#include "runtime/remote/kx_remote_node.h"
#include "tests/comm/fake_vesk_connection.h"
#include "tests/support/debug_capture.h"
#include "tests/support/hex_text.h"
#include "tests/support/manual_timer_clock.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"
#include "tests/support/scoped_main_scheduler.h"
#include "tests/support/silent_peer.h"

namespace tav {
namespace {

// An actor of a client whose requests go through the remote link to a server that the test
// plays: it says nothing, and closes the link or lets the requests' time go by.
class VeskLinkRequestsTest : public ::testing::Test {
 protected:
  VeskLinkRequestsTest() {
    RegisterVeskPatterns(client_);
    connection_.handle = 0xA;
    timeouts_.reply_ms = 100;
    timeouts_.busy_ms = 1000;
    VeskServerDomain = 22;
    VeskServerLink = &link_;
  }
  ~VeskLinkRequestsTest() override {
    VeskServerLink = nullptr;
    VeskServerDomain = 0;
  }

  // The actor's two records sent through a link to the server, which has got them; then the
  // server does what it is told until the actor is done.
  bool SendThenUntilDone(const std::function<void(test::SilentPeer&)>& server_does) {
    link_.Connect("22", std::to_string(server_.Port()), "127.0.0.1", protocol_);
    get_word_.Put(actor_, 0x200748, 1);
    read_.Put(actor_, HexTextToBytes("00 C0 0C"), 2);
    actor_.Execute();
    if (!server_.Accept() || !server_.Read(1)) return false;
    return test::PumpUntil(scheduler_.Scheduler(), [&] {
      server_does(server_);
      return !actor_.IsBusy();
    });
  }
  // The result and its text for each record.
  std::vector<std::string> Results() {
    std::vector<std::string> results;
    for (actor_.Reset(); actor_.GetIndex() < actor_.GetCount(); actor_.Next()) {
      const uint8_t result = actor_.GetResult();
      results.push_back(Format("%X %s", result, GetDeviceErrorText(result)));
    }
    return results;
  }

  test::ManualTimerClock clock_;
  test::MessagingCreated messaging_;
  test::ScopedMainScheduler scheduler_;
  test::DebugCapture debug_;
  TReplyTimeouts timeouts_;
  TVeskLinkRequests protocol_{"127.0.0.1", timeouts_};
  test::SilentPeer server_;
  TKxRemoteNode link_;
  test::FakeVeskConnection connection_;
  TVeskClient client_;
  TVeskActorImplementation actor_{client_};
  TGetWordPattern get_word_{connection_, 0x10};
  TCustomPattern read_{connection_, 0x88};
};

// The link's end at the hour and minute of the time the test saw it happen.
testing::Matcher<std::string> EndedAt(const std::string& before, const std::string& after) {
  return testing::MatchesRegex(before + "[0-2][0-9]:[0-5][0-9]" + after);
}

TEST_F(VeskLinkRequestsTest, ARequestWaitingWhenTheLinkClosesFailsEachRecordWithTheLinksEnd) {
  ASSERT_TRUE(SendThenUntilDone([](test::SilentPeer& server) { server.Close(); }));
  const auto closed = EndedAt("B4 The link to the server 127\\.0\\.0\\.1 was closed at ",
                              "; start the program again to reach it");
  EXPECT_THAT(Results(), testing::ElementsAre(closed, closed));
}

// The server may take the reply time for each of the two lines and once the busy time: 1200 ms.
// The records fail naming the server, not as a drive that does not answer.
TEST_F(VeskLinkRequestsTest, ARequestTheServerLeavesUnansweredFailsEachRecordNamingTheServer) {
  int64_t waited = 0;
  ASSERT_TRUE(SendThenUntilDone([&](test::SilentPeer&) {
    if (!clock_.CaughtUp()) return;
    clock_.Advance(100);
    waited += 100;
  }));
  EXPECT_GE(waited, 1200);
  const auto silent = EndedAt("B4 The server 127\\.0\\.0\\.1 did not answer within 1\\.2 s, "
                              "so the link to it was closed at ",
                              "; start the program again to reach it");
  EXPECT_THAT(Results(), testing::ElementsAre(silent, silent));
}

// Each way a link fails, as the user reads it: what happened, when, and what to do.
TEST_F(VeskLinkRequestsTest, TheLinksFailureSaysWhatHappenedAndWhatToDo) {
  std::tm local{};
  local.tm_year = 124;
  local.tm_mon = 4;
  local.tm_mday = 7;
  local.tm_hour = 10;
  local.tm_min = 42;
  local.tm_isdst = -1;
  const auto at = std::chrono::system_clock::from_time_t(std::mktime(&local));
  struct Case {
    TKxLinkFailure failure;
    std::string text;
  } const cases[] = {
      {{TKxLinkFailure::kNotConnected, "Connection refused", 0, at},
       "The server localhost cannot be reached (Connection refused); check that the program runs "
       "there as SERVER, then start the program again to reach it"},
      {{TKxLinkFailure::kClosed, "", 0, at},
       "The link to the server localhost was closed at 10:42; start the program again to reach it"},
      {{TKxLinkFailure::kLost, "Connection timed out", 0, at},
       "The link to the server localhost was lost at 10:42 (Connection timed out); start the "
       "program again to reach it"},
      {{TKxLinkFailure::kSilent, "no answer within 27000 ms", 27000, at},
       "The server localhost did not answer within 27 s, so the link to it was closed at 10:42; "
       "start the program again to reach it"},
      {{TKxLinkFailure::kGarbled, "frame header is no number", 0, at},
       "The server localhost does not speak the program's link protocol (frame header is no "
       "number), so the link to it was closed at 10:42; check that the program runs there as "
       "SERVER, then start the program again to reach it"},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkFailureText("localhost", c.failure), c.text);
}

// What the server may take at most with the drives' time-outs unset: the reply time-out for a
// command; for a telegram request the reply time-out for each line, and once the busy time.
TEST_F(VeskLinkRequestsTest, TheServersTimeFollowsTheDrivesTimeOuts) {
  const TReplyTimeouts unset;
  const TVeskLinkRequests protocol("host", unset);
  struct Case {
    uint16_t receiver_node;
    std::string text;
    int32_t answer_time;
  } const cases[] = {
      {kVeskCommandNode, "OpenDevice\tCOM1\t0\t0\t5", 2000},
      {kVeskRequestNode, "2\tA\t4\t10\t48\t7\t20", 27000},
      {kVeskRequestNode, "2\tA\t1\t3\r2\tA\t1\t3\r2\tA\t1\t3", 31000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(protocol.AnswerTime({9, c.receiver_node, 0, c.text}), c.answer_time) << c.text;
  }
}

// The failed answers have the form of the server's: a command's "ERROR" and its reason, a
// request's result for each line.
TEST_F(VeskLinkRequestsTest, TheAnswersInTheServersPlaceHaveTheFormOfItsOwn) {
  const TKxLinkFailure refused{TKxLinkFailure::kNotConnected, "Connection refused", 0, {}};
  const std::string reason = LinkFailureText("127.0.0.1", refused);
  struct Case {
    uint16_t receiver_node;
    std::string text;
    std::string answer;
  } const cases[] = {
      {kVeskCommandNode, "OpenDevice\tCOM1\t0\t0\t5", "OpenDevice\tERROR\t" + reason},
      {kVeskCommandNode, "CloseDevice\t3", "CloseDevice\tERROR\t" + reason},
      {kVeskRequestNode, "2\tA\t1\t3\rFF\tA\t1\t3", "2\tB4\rFF\tB4"},
      {kVeskRequestNode, "2\tA\t1\t3", "2\tB4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(protocol_.FailedAnswer({9, c.receiver_node, 0, c.text}, refused), c.answer);
  }
}

}  // namespace
}  // namespace tav
