/*
 * Takes an actor through whole rounds of putting, sending and decoding, with a test node answering
 * in the server's place. Patterns put records into the actor, and Execute sends them as one
 * message with a line for each record. The test reads that message and answers its sender; the
 * reply is decoded while the main scheduler is stepped, and then OnDone is called. Lines are
 * parted by carriage returns, their fields by tabs, and numbers are hexadecimal. Between Execute
 * and the decoded reply the actor is busy and refuses changes.
 */
#include "comm/client/vesk_actor_implementation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "comm/patterns/commands/custom_pattern.h"
#include "comm/patterns/memory/get_block_pattern.h"
#include "comm/patterns/memory/get_word_pattern.h"
#include "comm/server/protocol_values.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "comm/client/vesk_client.h"
#include "comm/client/vesk_server_domain.h"
#include "comm/server/vesk_result.h"
#include "comm/server/vesk_server.h"
#include "runtime/text/format.h"
#include "tests/comm/fake_vesk_connection.h"
#include "tests/support/debug_capture.h"
#include "tests/support/message_client.h"
#include "tests/support/message_of.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

// An actor whose requests reach a test node in the Vesk server's place, which answers them with
// the reply lines a test gives.
class VeskActorTest : public ::testing::Test {
 protected:
  VeskActorTest() {
    RegisterVeskPatterns(client_);
    // The handle shows up as the second field of each request line, "A" here.
    connection_.handle = 0xA;
    actor_.OnDone = [this](TVeskActor&) { ++done_count_; };
  }

  // Get word 200748, get block 100 (2 bytes), custom 88 00 C0 0C.
  void PutThree() {
    // The last argument is a tag: it stays with the record in the actor, is read back with GetTag,
    // and does not appear in the request line.
    get_word_.Put(actor_, 0x200748, 1);
    get_block_.Put(actor_, 0x100, 2, 2);
    read_.Put(actor_, HexTextToBytes("00 C0 0C"), 3);
  }
  // The request the server node got.
  std::string Request() {
    std::optional<test::MessageClient::Received> request = server_.Next();
    if (!request) return "(none)";
    // Reply sends to this node, so a test has to call Request before Reply, even where it does not
    // look at the text.
    requester_ = request->source_node;
    return request->text;
  }
  // Answers the last request and steps the main scheduler until the actor has processed it.
  bool Reply(const std::string& text) {
    server_.Send(requester_, text);
    // Sending alone changes nothing in the actor: the reply is handled in the scheduler's steps.
    // False means that the actor was still busy when the waiting ended.
    return test::PumpUntil(scheduler_.Scheduler(), [this] { return !actor_.IsBusy(); });
  }

  // The order of these members matters. Messaging has to exist before the nodes, server_ has to
  // come before the actor to get the request node's index, and the client and connection have to
  // outlive the actor and patterns that refer to them.
  test::MessagingCreated messaging_;
  test::ScopedMainScheduler scheduler_;
  test::DebugCapture debug_;
  test::MessageClient server_;  // the first plain node: the server's request node
  test::FakeVeskConnection connection_;
  TVeskClient client_;
  TVeskActorImplementation actor_{client_};
  // The second argument is the command code, which becomes the first byte of the telegram.
  TGetWordPattern get_word_{connection_, 0x10};
  TGetBlockPattern get_block_{connection_, 0x30};
  TCustomPattern read_{connection_, 0x88};
  uint16_t requester_ = 0;
  int done_count_ = 0;
};

TEST_F(VeskActorTest, ThreeRecordsGoOutAsOneRequestAndComeBackDecodedInOrder) {
  // The other tests rest on this too: were another node created first, the requests would not
  // arrive at server_.
  ASSERT_EQ(server_.Index(), kVeskRequestNode);
  PutThree();
  EXPECT_EQ(actor_.State(), TVeskActor::vaRecordsPut);
  // Putting leaves the actor at the record put last, index 2 of three; a processed reply sets it
  // back to the first.
  EXPECT_EQ(actor_.GetIndex(), 2);
  actor_.Execute();
  EXPECT_TRUE(actor_.IsBusy());
  EXPECT_EQ(actor_.State(), TVeskActor::vaSent);
  EXPECT_FALSE(actor_.DoneSignal().State());
  // A line holds the pattern id, the handle, the number of telegram bytes and the bytes. For
  // 0x200748 these are the code 10 and the address 48 07 20, low byte first, four bytes in all.
  // The block at 0x100 gives 30, 00 01 00 and the count 2.
  EXPECT_EQ(Request(),
            "2\tA\t4\t10\t48\t7\t20\r"
            "4\tA\t5\t30\t0\t1\t0\t2\r"
            "A\tA\t4\t88\t0\tC0\tC");
  // In a reply line the result takes the handle's place, and the telegram begins with the code and
  // a status byte. "34 12" after them is the word 0x1234. The third line has result 5 and still
  // carries one byte of data.
  ASSERT_TRUE(Reply("2\t0\t4\t10\t0\t34\t12\r4\t0\t4\t30\t0\tAA\tBB\rA\t5\t3\t88\t5\t1"));
  EXPECT_EQ(done_count_, 1);
  EXPECT_EQ(actor_.State(), TVeskActor::vaReplyProcessed);
  EXPECT_TRUE(actor_.DoneSignal().State());
  EXPECT_EQ(actor_.GetIndex(), 0);
  EXPECT_EQ(actor_.GetResult(), 0);
  EXPECT_EQ(actor_.GetTag(), 1);
  EXPECT_EQ(get_word_.GetValue(actor_), 0x1234u);
  actor_.Next();
  EXPECT_EQ(get_block_.GetData(actor_), "\xAA\xBB");
  actor_.Next();
  EXPECT_EQ(actor_.GetResult(), 5);
  EXPECT_EQ(read_.GetResponse(actor_), "\x01");
}

TEST_F(VeskActorTest, AsClientOfAnotherProgramsServerTheRequestGoesToItsDomain) {
  // The node gets its index explicitly, so it can stand for the domain 22 set below.
  test::MessageClient remote(22);  // the remote link's node
  VeskServerDomain = 22;
  get_word_.Put(actor_, 0x200748, 1);
  actor_.Execute();
  // The domain is a global and is set back before the first check that could end the test. The
  // reply needs it no longer, since it goes to the request's source node.
  VeskServerDomain = 0;
  const std::optional<test::MessageClient::Received> request = remote.Next();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->text, "2\tA\t4\t10\t48\t7\t20");
  EXPECT_EQ(server_.Pending(), 0u);
  remote.Send(request->source_node, "2\t0\t4\t10\t0\t34\t12");
  ASSERT_TRUE(test::PumpUntil(scheduler_.Scheduler(), [this] { return !actor_.IsBusy(); }));
  EXPECT_EQ(get_word_.GetValue(actor_), 0x1234u);
}

TEST_F(VeskActorTest, AServerResultKeepsThePutFields) {
  get_word_.Put(actor_, 0x200748);
  read_.Put(actor_, HexTextToBytes("00 C0 0C"));
  actor_.Execute();
  Request();
  // These lines end after the result, with no telegram. Each record takes its own result, and
  // decoding must leave the fields that were put, the address and the data, as they were.
  ASSERT_TRUE(Reply("2\tB2\rA\tC0"));
  EXPECT_EQ(actor_.GetResult(), vrTimeout);
  EXPECT_EQ(get_word_.Get(actor_).Address, 0x200748u);
  actor_.Next();
  EXPECT_EQ(actor_.GetResult(), 0xC0);
  EXPECT_EQ(read_.GetResponse(actor_), "");
  EXPECT_EQ(read_.Get(actor_).Data.Text(), HexTextToBytes("00 C0 0C"));
}

TEST_F(VeskActorTest, ChangesAreRefusedWhileARequestIsInFlight) {
  PutThree();
  actor_.Execute();
  EXPECT_EQ(test::MessageOf([&] { get_word_.Put(actor_, 0); }),
            "TVeskActorImplementation.PutData: actor is busy");
  EXPECT_EQ(test::MessageOf([&] { actor_.Clear(); }),
            "TVeskActorImplementation.Clear: actor is busy");
  EXPECT_EQ(test::MessageOf([&] { actor_.Reset(); }),
            "TVeskActorImplementation.Reset: actor is busy");
  EXPECT_EQ(test::MessageOf([&] { actor_.Next(); }),
            "TVeskActorImplementation.Next: actor is busy");
  EXPECT_EQ(test::MessageOf([&] { actor_.Execute(); }),
            "TVeskActorImplementation.Execute: actor is busy");
  // The refused calls left all three records in place, and the refused Execute sent no second
  // message.
  EXPECT_EQ(actor_.GetCount(), 3);
  Request();
  EXPECT_EQ(server_.Pending(), 0u);
  ASSERT_TRUE(Reply("2\t0\t4\t10\t0\t34\t12\r4\t0\t4\t30\t0\tAA\tBB\rA\t0\t2\t88\t0"));
  EXPECT_EQ(actor_.GetCount(), 3);
}

TEST_F(VeskActorTest, ABusyActorStaysWithItsOwnerWhenReleased) {
  std::unique_ptr<TVeskActor> actor = client_.AllocActor();
  get_word_.Put(*actor, 1);
  actor->Execute();
  // std::move by itself does not empty the pointer. The refusal comes from Clear, before the
  // client takes ownership, so the caller still holds the actor and can release it once the answer
  // is in.
  EXPECT_EQ(test::MessageOf([&] { client_.ReleaseActor(std::move(actor)); }),
            "TVeskActorImplementation.Clear: actor is busy");
  ASSERT_NE(actor, nullptr);
  Request();
  server_.Send(requester_, "2\t0\t4\t10\t0\t34\t12");
  ASSERT_TRUE(test::PumpUntil(scheduler_.Scheduler(), [&] { return !actor->IsBusy(); }));
  client_.ReleaseActor(std::move(actor));
  EXPECT_EQ(actor, nullptr);
}

TEST_F(VeskActorTest, ReadingPastTheLastRecordIsRefused) {
  EXPECT_EQ(test::MessageOf([&] { actor_.GetResult(); }), "Index Error");
  get_word_.Put(actor_, 1);
  actor_.Reset();
  // One byte more than a record holds, so that GetData and SetData have to check the size they are
  // given against the stored one.
  uint8_t record[sizeof(TGetWordRecord) + 1];
  const int stored = sizeof(TGetWordRecord);
  EXPECT_EQ(test::MessageOf([&] { actor_.GetData(sizeof record, record); }),
            Format("TVeskActorImplementation.GetData: record size is %d bytes", stored));
  EXPECT_EQ(test::MessageOf([&] { actor_.SetData(sizeof record, record); }),
            Format("TVeskActorImplementation.SetData: record size is %d bytes", stored));
  // With one record, index 1 is a valid place to stand, just past the end. What is refused there
  // is reading, writing and going on.
  actor_.Next();
  EXPECT_EQ(actor_.GetIndex(), 1);
  const struct {
    std::function<void()> operation;
    std::string message;
  } cases[] = {
      {[&] { actor_.Next(); }, "TVeskActorImplementation.Next: end of data set"},
      {[&] { actor_.GetResult(); }, "Index Error"},
      {[&] { actor_.GetTag(); }, "Index Error"},
      {[&] { actor_.GetCommandCode(); }, "Index Error"},
      {[&] { actor_.GetData(4, record); }, "TVeskActorImplementation.GetData: no more entries"},
      {[&] { actor_.SetData(4, record); }, "TVeskActorImplementation.SetData: end of data set"},
      {[&] { actor_.GetVeskService(); },
       "TVeskActorImplementation.GetVeskService: tried to read at the end"},
  };
  for (const auto& c : cases) EXPECT_EQ(test::MessageOf(c.operation), c.message);
  // Reset goes back to the first record, and its service and code can be read again after all
  // those refusals.
  actor_.Reset();
  EXPECT_EQ(actor_.GetVeskService(), &connection_);
  EXPECT_EQ(actor_.GetCommandCode(), 0x10);
}

TEST_F(VeskActorTest, AReplyThatCannotBeReadEndsTheBatchWithAnErrorAndCallsBack) {
  // Three ways to spoil the second line: id 5 where the record has 4, no line at all, and a count
  // of 9 with a single byte following.
  const struct {
    const char* reply;
    const char* logged;
  } cases[] = {
      {"2\t0\t4\t10\t0\t34\t12\r5\t0\t2\t30\t0\rA\t0\t2\t88\t0",
       "TServicePattern.GetResponseData: wrong pattern id - VeskActorImplementation"},
      {"2\t0\t4\t10\t0\t34\t12", "wrong pattern id"},         // lines missing
      {"2\t0\t4\t10\t0\t34\t12\r4\t0\t9\t30", "VeskActorImplementation"},  // bytes missing
  };
  for (const auto& c : cases) {
    actor_.Clear();
    PutThree();
    actor_.Execute();
    Request();
    ASSERT_TRUE(Reply(c.reply)) << c.reply;
    EXPECT_EQ(actor_.State(), TVeskActor::vaReplyProcessed);
    EXPECT_EQ(actor_.GetIndex(), 0);
    // The first line was good in each reply and keeps its value. The bad line and what comes after
    // it get vrMalformed, so no record is left looking answered.
    EXPECT_EQ(get_word_.GetValue(actor_), 0x1234u);
    actor_.Next();
    EXPECT_EQ(actor_.GetResult(), vrMalformed) << c.reply;
    actor_.Next();
    EXPECT_EQ(actor_.GetResult(), vrMalformed) << c.reply;
    EXPECT_NE(debug_.Lines().back().find(c.logged), std::string::npos) << debug_.Lines().back();
  }
  // One call for each batch: a client that waits for OnDone goes on even when the reply was
  // unreadable.
  EXPECT_EQ(done_count_, 3);
}

TEST_F(VeskActorTest, AReplyNobodyWaitsForIsDropped) {
  get_word_.Put(actor_, 1);
  actor_.Execute();
  Request();
  ASSERT_TRUE(Reply("2\t0\t4\t10\t0\t34\t12"));
  // A second answer to a request that is already answered.
  server_.Send(requester_, "2\t0\t4\t10\t0\t78\t56");
  // The actor is not busy, so its state cannot tell when the stray message was handled; the line
  // in the debug log does.
  ASSERT_TRUE(test::PumpUntil(scheduler_.Scheduler(), [this] {
    return !debug_.Lines().empty() &&
           debug_.Lines().back().find("TVeskActorImplementation.Work: unexpected response") !=
               std::string::npos;
  }));
  // The value is still that of the first reply, not 0x5678, and OnDone was not called again.
  EXPECT_EQ(get_word_.GetValue(actor_), 0x1234u);
  EXPECT_EQ(done_count_, 1);
}

TEST_F(VeskActorTest, ARecordThatCannotBeEncodedLeavesTheActorAsItWas) {
  PutThree();
  // With width 0 the first address cannot be encoded, so Execute fails before anything is sent.
  connection_.address_width = 0;
  EXPECT_EQ(test::MessageOf([&] { actor_.Execute(); }),
            "TGetWordPattern.EncodeRequest: address width 0 of the drive is out of range (1 to 4)");
  EXPECT_FALSE(actor_.IsBusy());
  EXPECT_EQ(actor_.State(), TVeskActor::vaRecordsPut);
  EXPECT_EQ(actor_.GetIndex(), 0);
  connection_.address_width = 3;
  // The records are still there: once the width is usable, Execute sends them without their being
  // put again.
  actor_.Execute();
  EXPECT_EQ(Request().substr(0, 9), "2\tA\t4\t10\t");
}

TEST_F(VeskActorTest, TheRecordBufferGrowsBy4096BytesAndClearShrinksIt) {
  EXPECT_EQ(actor_.BufferCapacity(), 4096);
  // Eight records of 536 bytes with their lengths: 4304 bytes.
  for (int i = 0; i < 8; ++i) read_.Put(actor_, std::string(200, 'x'));
  // A record takes 538 bytes with its length, so seven need 3766 and fit into 4096, while the
  // eighth makes the buffer grow.
  EXPECT_EQ(actor_.BufferCapacity(), 8192);
  EXPECT_EQ(actor_.GetCount(), 8);
  actor_.Clear();
  EXPECT_EQ(actor_.BufferCapacity(), 4096);
  EXPECT_EQ(actor_.GetCount(), 0);
  EXPECT_EQ(actor_.State(), TVeskActor::vaEmpty);
}

}  // namespace
}  // namespace tav
