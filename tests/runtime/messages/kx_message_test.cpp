/*
 * Checks a message's payload and addresses, and its life between the pool and a queue. A message
 * is taken with KxGetMessage, filled, and given back with KxReleaseMessage, after which the next
 * taker may get the same object. It can be in one list at a time, so queue and pool both refuse
 * one that still has a successor. The created counts of the pools tell reuse from a new
 * allocation.
 */
#include "runtime/messages/kx_message.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "runtime/messages/kx_message_pool.h"
#include "runtime/messages/kx_queue.h"
#include "tests/support/message_of.h"
#include "tests/support/messaging.h"

namespace tav {
namespace {

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CreateMessaging(); }
};

TEST_F(MessageTest, TextRoundTripsEveryByteValue) {
  std::string text;
  // The cast wraps past 255, so the text holds all 256 byte values, zero included, and then the
  // first 44 again. A length found by a terminator would fail here.
  for (int i = 0; i < 300; ++i) text += static_cast<char>(i);
  TKxMessage* message = KxGetMessage();
  message->SetText(text);
  EXPECT_EQ(message->GetSize(), 300);
  EXPECT_EQ(message->GetText(), text);
  message->SetText("");
  EXPECT_EQ(message->GetSize(), 0);
  EXPECT_EQ(message->GetText(), "");
  KxReleaseMessage(message);
}

TEST_F(MessageTest, AReusedMessageKeepsItsAddressesButNotItsPayload) {
  TKxMessage* message = KxGetMessage();
  message->SetReceiver(7, 3, 42);
  message->SetSourceNode(9);
  for (int i = 0; i < 129; ++i) message->AddByte(1);
  // Read while the message still holds its 129 bytes: filling it again to the same size must
  // create neither a message nor a segment.
  const int32_t created = MessagePool->CreatedCount();
  const int32_t segments = BufferSegmentPool->CreatedCount();
  KxReleaseMessage(message);
  TKxMessage* again = KxGetMessage();
  ASSERT_EQ(again, message);
  // Receiver, type and source are still those of the last use, so whoever takes a message has to
  // set the ones it relies on.
  EXPECT_EQ(again->ReceiverNode(), 7);
  EXPECT_EQ(again->ReceiverDomain(), 3);
  EXPECT_EQ(again->Type(), 42);
  EXPECT_EQ(again->SourceNode(), 9);
  EXPECT_EQ(again->GetSize(), 0);
  for (int i = 0; i < 129; ++i) again->AddByte(2);
  EXPECT_EQ(MessagePool->CreatedCount(), created);
  EXPECT_EQ(BufferSegmentPool->CreatedCount(), segments);
  KxFreeMessage(again);
  KxFreeMessage(nullptr);
}

TEST_F(MessageTest, SetReplyToAnswersTheRequestsSource) {
  TKxMessage request, reply;
  request.SetSourceNode(12);
  request.SetSourceDomain(100);
  request.SetReceiver(1, 0, 5);
  // Source 12 in domain 100 becomes the receiver and type 5 is kept; the request's own receiver,
  // node 1, plays no part.
  reply.SetReplyTo(request);
  EXPECT_EQ(reply.ReceiverNode(), 12);
  EXPECT_EQ(reply.ReceiverDomain(), 100);
  EXPECT_EQ(reply.Type(), 5);
}

TEST_F(MessageTest, AMessageWithASuccessorInAQueueCannotJoinAnotherList) {
  TKxQueue first_queue, second_queue;
  TKxMessage* head = KxGetMessage();
  TKxMessage* tail = KxGetMessage();
  first_queue.PutMessage(head);
  first_queue.PutMessage(tail);
  // head links to tail in the first queue; putting it in another list would overwrite that link
  // and lose tail. Both refusals come before any change, so the counts stay 2 and 0.
  EXPECT_EQ(test::MessageOf([&] { second_queue.PutMessage(head); }), "PutMessage Error");
  EXPECT_EQ(test::MessageOf([&] { KxReleaseMessage(head); }),
            "TKxMessagePool.PutMessage: Message is in use");
  EXPECT_EQ(first_queue.MessageCount(), 2);
  EXPECT_EQ(second_queue.MessageCount(), 0);
}

TEST_F(MessageTest, MessagesLeftInADestroyedQueueGoBackToThePool) {
  {
    TKxQueue queue;
    for (int i = 0; i < 3; ++i) queue.PutMessage(KxGetMessage());
  }
  // Read once the queue is gone: its three messages must be enough for the three takes below.
  const int32_t created = MessagePool->CreatedCount();
  TKxMessage* taken[3];
  for (TKxMessage*& message : taken) message = KxGetMessage();
  EXPECT_EQ(MessagePool->CreatedCount(), created);
  for (TKxMessage* message : taken) KxReleaseMessage(message);
}

TEST_F(MessageTest, TextIsReadOnSeveralThreadsAtOnce) {
  const std::string text(1000, 'x');
  TKxMessage* message = KxGetMessage();
  message->SetText(text);
  std::vector<std::thread> readers;
  std::atomic<int> equal{0};
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      // Adds 1 for each read that matches, so 4 threads with 100 reads each give 400. A read that
      // moved a position kept in the message would disturb the others.
      for (int n = 0; n < 100; ++n) equal += message->GetText() == text;
    });
  }
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(equal, 400);
  KxReleaseMessage(message);
}

}  // namespace
}  // namespace tav
