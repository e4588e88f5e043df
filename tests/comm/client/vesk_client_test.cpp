/*
 * Checks the client's three tasks: keeping the pattern classes, translating between records and
 * message lines, and lending out actors. Registering a class gives it an id by its place in the
 * list; the id opens a request line and has to match the record when the reply line is decoded.
 * The fixture hands single reply lines straight to the client, so no server takes part. A reply
 * can also change the connection, by marking its line as gone.
 */
#include "comm/client/vesk_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/patterns/commands/custom_pattern.h"
#include "comm/patterns/memory/get_word_pattern.h"
#include "comm/server/message_reader.h"
#include "comm/server/message_writer.h"
#include "comm/server/protocol_values.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "comm/client/vesk_actor_implementation.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"
#include "tests/comm/fake_vesk_connection.h"
#include "tests/support/message_of.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

// A pattern class of a test's own.
class OtherPatternClass : public TVeskPatternClass {
 public:
  OtherPatternClass() : TVeskPatternClass("TOtherPattern") {}
  // The bodies are empty because just the id given at registration matters here.
  void EncodeRequest(TVeskActor&, std::string&, size_t) const override {}
  void DecodeResponse(const std::string&, TVeskActor&) const override {}
};

class VeskClientTest : public ::testing::Test {
 protected:
  VeskClientTest() {
    RegisterVeskPatterns(client_);
    connection_.handle = 0x1F;
  }

  // Reads one reply line into the actor's current record.
  void Respond(const std::string& line) {
    TKxMessage* message = KxGetMessage();
    message->SetText(line);
    TMessageReader reader;
    reader.SetMessage(message);
    // The line is decoded into the record where the actor stands, which after a Put is the one put
    // last.
    client_.GetResponseData(reader, actor_);
  }

  test::MessagingCreated messaging_;
  test::ScopedMainScheduler scheduler_;
  test::FakeVeskConnection connection_;
  TVeskClient client_;
  TVeskActorImplementation actor_{client_};
  TGetWordPattern get_word_{connection_, 0x10};
  TCustomPattern read_{connection_, 0x88};
};

TEST_F(VeskClientTest, PatternClassesAreFoundByTheirIds) {
  EXPECT_EQ(&client_.GetVeskPattern(2), &TGetWordPattern::Class());
  EXPECT_EQ(&client_.GetVeskPattern(10), &TCustomPattern::Class());
  // Ids count from 1, so with 19 classes 20 is the first one not given out. 0 is the id of a class
  // that is not registered.
  EXPECT_EQ(test::MessageOf([&] { client_.GetVeskPattern(20); }),
            "TVeskClient.GetVeskPattern: no pattern with id 20");
  EXPECT_EQ(test::MessageOf([&] { client_.GetVeskPattern(0); }),
            "TVeskClient.GetVeskPattern: no pattern with id 0");
  EXPECT_EQ(test::MessageOf([&] { client_.RegisterVeskPattern(TGetWordPattern::Class()); }),
            "TVeskClient.RegisterVeskPattern: TGetWordPattern is already registerd");
  // The refused second registration added no entry.
  EXPECT_EQ(client_.PatternCount(), 19);
}

TEST_F(VeskClientTest, ThePatternListEndsBeforeTheIdsOfTheConnectionsOwnRequests) {
  TVeskClient client;
  std::vector<std::unique_ptr<OtherPatternClass>> classes;
  // Registering writes the id into the class object, so 255 separate objects are needed. The one
  // at index 253 gets the last id, 254, and the next is refused and keeps 0.
  for (int i = 0; i < 255; ++i) classes.push_back(std::make_unique<OtherPatternClass>());
  for (int i = 0; i < 254; ++i) client.RegisterVeskPattern(*classes[i]);
  EXPECT_EQ(classes[253]->GetPatternID(), 254);
  EXPECT_EQ(test::MessageOf([&] { client.RegisterVeskPattern(*classes[254]); }),
            "TVeskClient.RegisterVeskPattern: pattern list is full");
  EXPECT_EQ(classes[254]->GetPatternID(), 0);
}

TEST_F(VeskClientTest, ARequestLineHoldsPatternIdHandleAndTelegram) {
  get_word_.Put(actor_, 0x200748);
  TMessageWriter writer;
  writer.NewMessage();
  client_.PutRequestData(actor_, writer);
  // TakeMessage hands the message over to the test, which therefore has to release it below.
  TKxMessage* message = writer.TakeMessage();
  EXPECT_EQ(message->GetText(), "2\t1F\t4\t10\t48\t7\t20");
  KxReleaseMessage(message);
}

TEST_F(VeskClientTest, AReplyLineIsDecodedByThePatternClassOfItsRecord) {
  read_.Put(actor_, "\x01", 9);
  // The count 4 covers the code 88, the status 2 and the data 07 08; the response is what remains
  // after the first two.
  Respond("A\t2\t4\t88\t2\t7\t8");
  EXPECT_EQ(actor_.GetResult(), 2);
  EXPECT_EQ(read_.GetResponse(actor_), "\x07\x08");
  EXPECT_EQ(actor_.GetTag(), 9);
}

TEST_F(VeskClientTest, AResultFrom80OnComesWithoutTelegramAndKeepsThePutFields) {
  read_.Put(actor_, "\x01");
  // The line stops after the result, so neither a byte count nor a telegram may be expected from
  // 80 on.
  Respond("A\t80");
  EXPECT_EQ(actor_.GetResult(), 0x80);
  EXPECT_EQ(read_.GetResponse(actor_), "");
  EXPECT_EQ(read_.Get(actor_).Data.Text(), "\x01");
}

// The port's failure (143, or 129 for a port not open) tells the connection that the drive's
// line is gone; other results leave it as it was, a drive's answer too, whose request may have
// been answered before the line went.
TEST_F(VeskClientTest, ThePortsFailureMarksTheLineGone) {
  // The lines run in this order on one connection, and the mark stays once it is set: the same
  // "A\t0\t2\t88\t0" expects false before 8F (143) and true after it.
  const struct {
    std::string line;
    bool gone;
  } replies[] = {
      {"A\tB2", false}, {"A\t0\t2\t88\t0", false}, {"A\t8F", true},
      {"A\t0\t2\t88\t0", true}, {"A\tB2", true},
  };
  for (const auto& reply : replies) {
    actor_.Clear();
    read_.Put(actor_, "\x01");
    Respond(reply.line);
    EXPECT_EQ(connection_.LineGone(), reply.gone) << reply.line;
  }
  // None of the replies takes the mark back, so it is cleared by hand before 81 (129) is tried.
  connection_.SetLineGone(false);
  actor_.Clear();
  read_.Put(actor_, "\x01");
  Respond("A\t81");
  EXPECT_TRUE(connection_.LineGone());
}

TEST_F(VeskClientTest, AReplyLineThatDoesNotFitItsRecordIsRefused) {
  get_word_.Put(actor_, 1);
  // The record is of pattern 2, so a line for A and an empty line both fail on the id. The result
  // 100 is 256 in decimal, one more than a byte holds.
  const struct {
    std::string line;
    std::string message;
  } cases[] = {
      {"A\t0\t4\t10\t0\t34\t12", "TServicePattern.GetResponseData: wrong pattern id"},
      {"", "TServicePattern.GetResponseData: wrong pattern id"},
      {"2\t100", "TServicePattern.GetResponseData: result 100 is out of range"},
  };
  for (const auto& c : cases) EXPECT_EQ(test::MessageOf([&] { Respond(c.line); }), c.message);
  // The refused lines stored no result in the record.
  EXPECT_EQ(actor_.GetResult(), 0);
}

TEST_F(VeskClientTest, AReleasedActorComesBackEmptied) {
  std::unique_ptr<TVeskActor> actor = client_.AllocActor();
  TVeskActor* first = actor.get();
  get_word_.Put(*actor, 1);
  // The client takes the actor over and leaves the caller's pointer null, so the plain pointer
  // above is kept to recognise the object.
  client_.ReleaseActor(std::move(actor));
  EXPECT_EQ(actor, nullptr);
  std::unique_ptr<TVeskActor> again = client_.AllocActor();
  EXPECT_EQ(again.get(), first);
  EXPECT_EQ(again->GetCount(), 0);
  // While the first actor is lent out, another request for one has to give a different object.
  EXPECT_NE(client_.AllocActor().get(), first);
}

}  // namespace
}  // namespace tav
