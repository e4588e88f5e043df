/*
 * Exercises routing between nodes and the dispatcher they log on to: which index or domain a node
 * gets, which node a message reaches, and what the sender sees when it reaches none. Delivery runs
 * the receiver's OnMsgEvent inside the send, so a test can read the fixture's lists as soon as
 * SendMessage returns. A delivered message belongs to the handler, which must release it or keep
 * it for later release. The last test leaves the fixture and sends on one thread while another
 * changes the node table.
 */
#include "runtime/messages/kx_message_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_node.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/messages/kx_queue.h"
#include "tests/support/message_of.h"
#include "tests/support/messaging.h"

namespace tav {
namespace {

// Nodes on a dispatcher of their own that keep what they receive.
class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CreateMessaging(); }
  void TearDown() override {
    // The handler set in Node keeps what it receives, so the test owns these messages until here.
    for (TKxMessage* message : received_) KxReleaseMessage(message);
  }

  // Domain 0 asks for a node index; another value registers that domain instead, and the node's
  // Index() is then 0. The reference stays valid while nodes_ grows, because the vector holds
  // pointers and the nodes themselves don't move.
  TKxMessageNode& Node(uint8_t domain) {
    nodes_.push_back(std::make_unique<TKxMessageNode>());
    TKxMessageNode& node = *nodes_.back();
    // Set before LogOn, since a message that reaches a node without a handler is an error.
    node.OnMsgEvent = [this, &node](TKxMessage* message) {
      received_.push_back(message);
      receivers_.push_back(&node);
    };
    node.LogOn(dispatcher_, domain);
    return node;
  }
  TKxMessage* Message(uint16_t node, uint8_t domain, uint8_t type = 1) {
    TKxMessage* message = KxGetMessage();
    message->SetReceiver(node, domain, type);
    return message;
  }

  // Declared before nodes_, so it is destroyed after them: a node still logged on logs off in its
  // destructor and needs its dispatcher for that.
  TKxMessageDispatcher dispatcher_;
  std::vector<std::unique_ptr<TKxMessageNode>> nodes_;
  // Filled in step with receivers_: the message at a position went to the node at the same
  // position there.
  std::vector<TKxMessage*> received_;
  std::vector<TKxMessageNode*> receivers_;
};

// A reply that comes after its receiver went, as a late "CloseDevice" answer for a device
// destroyed meanwhile, finds no node rather than the one that logged on next.
TEST_F(DispatcherTest, AnIndexLoggedOffIsGivenAgainOnlyOnceNoOtherIsLeft) {
  TKxMessageNode& a = Node(0);
  TKxMessageNode& b = Node(0);
  TKxMessageNode& c = Node(0);
  EXPECT_EQ(a.Index(), 0);
  EXPECT_EQ(b.Index(), 1);
  EXPECT_EQ(c.Index(), 2);
  // Frees index 1, yet the next node gets 3, so a message still addressed to 1 finds nobody.
  b.LogOff();
  EXPECT_EQ(dispatcher_.NodeCount(), 2);
  EXPECT_EQ(Node(0).Index(), 3);
  EXPECT_EQ(test::MessageOf([&] { dispatcher_.DispatchMessage(Message(1, 0)); }),
            "Message receiver node doesn't exist");
  EXPECT_TRUE(received_.empty());
  while (nodes_.back()->Index() < std::numeric_limits<uint16_t>::max()) Node(0);
  // Indexes now reach 65535 and only b's 1 is free. With 0 and 2 freed as well, the next three
  // nodes take 0, 1 and 2, and a fourth finds none.
  a.LogOff();
  c.LogOff();
  EXPECT_EQ(Node(0).Index(), 0);  // the 16-bit range is used up: the lowest free index
  EXPECT_EQ(Node(0).Index(), 1);
  EXPECT_EQ(Node(0).Index(), 2);
  EXPECT_EQ(test::MessageOf([&] { Node(0); }), "MessageDispatcher: no free node index");
}

TEST_F(DispatcherTest, RoutesByDomainOrElseByNodeIndexAndStampsTheSource) {
  TKxMessageNode& indexed = Node(0);
  TKxMessageNode& sender = Node(0);
  TKxMessageNode& domain = Node(7);
  // The same number as the index of the first node: a domain node has no index of its own, so it
  // can be reached by its domain only.
  EXPECT_EQ(domain.Index(), 0);
  EXPECT_EQ(domain.Domain(), 7);

  // Carries both an index and a domain. The domain is not 0, so it decides, and the index is not
  // looked at.
  TKxMessage* to_domain = Message(indexed.Index(), 7);
  sender.SendMessage(to_domain);
  TKxMessage* to_node = Message(indexed.Index(), 0);
  // Set beforehand to show what each sender stamps: an indexed node writes its index and domain 0,
  // a domain node writes its domain only.
  to_node->SetSourceNode(55);
  domain.SendMessage(to_node);

  ASSERT_EQ(receivers_, (std::vector<TKxMessageNode*>{&domain, &indexed}));
  EXPECT_EQ(to_domain->ReceiverDomain(), 0);  // cleared on delivery
  EXPECT_EQ(to_domain->SourceNode(), sender.Index());
  EXPECT_EQ(to_domain->SourceDomain(), 0);
  EXPECT_EQ(to_node->SourceNode(), 55);  // a domain node leaves it as set
  EXPECT_EQ(to_node->SourceDomain(), 7);
}

TEST_F(DispatcherTest, AnUndeliverableMessageGoesBackToThePoolWithItsError) {
  TKxMessageNode& sender = Node(0);
  TKxMessageNode silent;
  silent.LogOn(dispatcher_, 9);
  struct Case {
    uint16_t node;
    uint8_t domain;
    const char* error;
  };
  // Only index 0 (sender) and domain 9 (silent) are taken. Domain 7 and the indexes 1 and 500
  // therefore lead nowhere, while domain 9 is found but has no handler.
  const Case cases[] = {
      {0, 7, "Message receiver domain doesn't exist"},
      {1, 0, "Message receiver node doesn't exist"},
      {500, 0, "Message receiver node doesn't exist"},
      {0, 9, "TKxMessageNode: OnMsgEvent not assigned"},
  };
  for (const auto& c : cases) {
    TKxMessage* message = Message(c.node, c.domain);
    // The sender gives up the message even when the send fails, so it must not release it again.
    // Getting the same pointer from the pool below shows that it went back.
    EXPECT_EQ(test::MessageOf([&] { sender.SendMessage(message); }), c.error);
    TKxMessage* next = KxGetMessage();  // the pool gives back the one it got last
    EXPECT_EQ(next, message) << c.error;
    KxReleaseMessage(next);
  }
  EXPECT_TRUE(received_.empty());
}

TEST_F(DispatcherTest, ATakenDomainIsRefusedUntilItIsFree) {
  TKxMessageNode& first = Node(5);
  TKxMessageNode second;
  // The refused log on leaves the node without a dispatcher, so the same node can try again once
  // the domain is free.
  EXPECT_EQ(test::MessageOf([&] { second.LogOn(dispatcher_, 5); }),
            "RegisterDomain: domain ID conflict");
  EXPECT_EQ(second.Dispatcher(), nullptr);
  first.LogOff();
  EXPECT_EQ(first.Domain(), 0);
  second.LogOn(dispatcher_, 5);
  EXPECT_EQ(second.Domain(), 5);
}

TEST_F(DispatcherTest, LogOnAndLogOffRefuseTheWrongState) {
  TKxMessageNode& indexed = Node(0);
  TKxMessageNode& domain = Node(3);
  TKxMessageNode loose;
  TKxMessageDispatcher elsewhere;
  // The two calls on elsewhere pass nodes that are logged on to dispatcher_. An indexed node and a
  // domain node are looked up separately, hence the two texts.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { indexed.LogOn(dispatcher_, 0); }, "TKxMessageNode.LogOn: node is already logged on"},
      {[&] { loose.LogOff(); }, "TKxMessageNode.LogOff: node is not logged on"},
      {[&] { elsewhere.LogOffNode(indexed); }, "MessageDispatcher: node log off failed"},
      {[&] { elsewhere.LogOffNode(domain); }, "UnregisterDomain: domain not registered"},
      {[&] { loose.SendMessage(KxGetMessage()); },
       "TKxMessageNode.SendMessage: node is not logged on"},
  };
  for (const auto& [operation, text] : cases) EXPECT_EQ(test::MessageOf(operation), text);
  // Counts the indexed node but not the one on domain 3.
  EXPECT_EQ(dispatcher_.NodeCount(), 1);
}

TEST_F(DispatcherTest, ANodeFreedWhileLoggedOnLogsOff) {
  auto node = std::make_unique<TKxMessageNode>();
  node->LogOn(dispatcher_, 0);
  EXPECT_EQ(dispatcher_.NodeCount(), 1);
  node.reset();
  EXPECT_EQ(dispatcher_.NodeCount(), 0);
}

// Nodes log on and off on one thread (growing the node table) while another thread sends to a
// node that stays; no delivery may meet a table being changed.
TEST(DispatcherConcurrencyTest, SendingWhileNodesLogOnAndOffElsewhere) {
  test::CreateMessaging();
  TKxMessageDispatcher dispatcher;
  TKxMessageNode receiver, sender;
  std::atomic<int> received{0};
  receiver.OnMsgEvent = [&](TKxMessage* message) {
    ++received;
    KxReleaseMessage(message);
  };
  // Takes index 0 before the other thread starts and keeps it, so the address used in the loop
  // stays right throughout.
  receiver.LogOn(dispatcher, 0);
  sender.LogOn(dispatcher, 1);
  std::atomic<bool> done{false};
  std::thread churn([&] {
    while (!done) {
      // The 64 nodes log off when the vector goes at the end of the round. A freed index isn't
      // given again while a higher one is left, so the indexes climb by 64 a round and the table
      // has to grow.
      std::vector<std::unique_ptr<TKxMessageNode>> nodes;
      for (int i = 0; i < 64; ++i) {
        nodes.push_back(std::make_unique<TKxMessageNode>());
        nodes.back()->LogOn(dispatcher, 0);
      }
    }
  });
  for (int i = 0; i < 20000; ++i) {
    TKxMessage* message = KxGetMessage();
    message->SetReceiver(receiver.Index(), 0, 0);
    sender.SendMessage(message);
  }
  done = true;
  // Joined before the dispatcher and the nodes are destroyed, as the thread uses the dispatcher
  // until its last round ends.
  churn.join();
  EXPECT_EQ(received, 20000);
}

}  // namespace
}  // namespace tav
