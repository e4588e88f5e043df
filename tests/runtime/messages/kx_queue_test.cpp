/*
 * Tests a queue both as an address that messages are sent to and as something a task waits on.
 * Logging on gives the queue a node; a message sent to that node is put in the queue, and the put
 * releases a waiting task, which takes the message in its next step. Tasks on the fixture's
 * scheduler go on only when the test runs its steps, so a test can look at their state in between.
 * One test uses a scheduler with a thread of its own instead.
 */
#include "runtime/messages/kx_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/tasks/kx_scheduler.h"
#include "tests/support/message_of.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

// The usual receive step: take one message if there is one, then wait on the queue. It ends
// itself after stop_after messages.
class Receiver : public TKxTask {
 public:
  Receiver(TKxScheduler& scheduler, std::string name, TKxQueue& queue, size_t stop_after = 0)
      : TKxTask(scheduler, std::move(name)) {
    // Keeps a reference to the queue, so the queue must be there for as long as the task runs
    // steps.
    OnExecute = [this, &queue, stop_after](TKxTask&) {
      if (TKxMessage* message = queue.GetMessage()) {
        std::lock_guard guard(lock_);
        texts_.push_back(message->GetText());
        KxFreeMessage(message);
        // At least one text is stored by now, so a stop_after of 0 never matches and the task goes
        // on until it is stopped.
        if (texts_.size() == stop_after) {
          Terminate();
          return;
        }
      }
      // Reached with or without a message. While more are queued the wait completes at once and
      // the next step takes another; on an empty queue the task is suspended until a put.
      WaitFor(queue, KxInfinite);
    };
  }
  // OnExecute uses lock_ and texts_, which are destroyed before the base class, so the task has to
  // be stopped first.
  ~Receiver() override { Stop(); }
  // Returns a copy made under the lock, because the receiver may be adding texts on another
  // thread.
  std::vector<std::string> Texts() const {
    std::lock_guard guard(lock_);
    return texts_;
  }
  size_t Count() const { return Texts().size(); }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> texts_;
};

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CreateMessaging(); }
  // Copies both index and domain, so it works for either kind of node: the domain decides when it
  // is not 0, the index otherwise.
  static TKxMessage* Message(const TKxMessageNode& to, const std::string& text) {
    TKxMessage* message = KxGetMessage();
    message->SetReceiver(to.Index(), to.Domain(), 0);
    message->SetText(text);
    return message;
  }

  TKxScheduler scheduler_;
};

TEST_F(QueueTest, MessagesPassBetweenTwoTasksInOrder) {
  TKxQueue sender_queue, receiver_queue;
  // Sending needs a node as well: a queue that is not logged on refuses SendMessage.
  sender_queue.LogOn(0);
  const TKxMessageNode& address = receiver_queue.LogOn(0);
  Receiver receiver(scheduler_, "Receiver", receiver_queue);
  TKxTask sender(scheduler_, "Sender");
  int sent = 0;
  sender.OnExecute = [&](TKxTask& t) {
    sender_queue.SendMessage(Message(address, std::to_string(++sent)));
    if (sent == 3) t.Terminate();
  };
  receiver.Start();
  sender.Start();
  ASSERT_TRUE(test::PumpUntil(scheduler_, [&] { return receiver.Count() == 3; }));
  EXPECT_EQ(receiver.Texts(), (std::vector<std::string>{"1", "2", "3"}));
  scheduler_.RunStep();
  EXPECT_EQ(receiver.State(), tsSuspended);  // an empty queue: the receiver waits
}

TEST_F(QueueTest, APutFromAnotherThreadReleasesTheWaitingTask) {
  TKxQueue queue;
  const TKxMessageNode& address = queue.LogOn(0);
  TKxQueue sender_queue;
  sender_queue.LogOn(0);
  Receiver receiver(scheduler_, "Receiver", queue);
  receiver.Start();
  scheduler_.RunStep();
  // Makes sure that the task really waits before the thread starts, so the first put has to
  // release it and is not merely found by a running step.
  ASSERT_EQ(receiver.State(), tsSuspended);
  constexpr int kMessages = 1000;
  std::thread sender([&] {
    for (int i = 0; i < kMessages; ++i) {
      sender_queue.SendMessage(Message(address, std::to_string(i)));
    }
  });
  // A generous bound: a loaded machine under the sanitizers takes seconds for the thousand.
  const bool received =
      test::PumpUntil(scheduler_, [&] { return receiver.Count() == kMessages; }, 60000);
  // Joined before the assertion, which returns from the test on failure: destroying a thread not
  // yet joined would end the whole program.
  sender.join();
  ASSERT_TRUE(received);
  const auto texts = receiver.Texts();
  for (int i = 0; i < kMessages; ++i) ASSERT_EQ(texts[static_cast<size_t>(i)], std::to_string(i));
}

TEST_F(QueueTest, TaskOnAnotherThreadReceivesThroughADomain) {
  // Held by pointer so that the test can end the scheduler and its thread while the receiver is
  // still there to be read.
  auto threaded = std::make_unique<TKxScheduler>("QueueTest");
  TKxQueue queue;
  const TKxMessageNode& address = queue.LogOn(200);
  TKxQueue sender_queue;
  sender_queue.LogOn(0);
  // Ends itself at the 100th message, which gives the test a state to wait for.
  Receiver receiver(*threaded, "Receiver", queue, 100);
  receiver.Start();
  for (int i = 0; i < 100; ++i) sender_queue.SendMessage(Message(address, "x"));
  ASSERT_TRUE(test::PumpUntil(scheduler_, [&] { return receiver.State() == tsTerminated; }));
  threaded.reset();  // joins its thread, which may still be inside the last step
  EXPECT_EQ(receiver.Count(), 100u);
}

TEST_F(QueueTest, EachPutReleasesOneWaiterInTheOrderTheyWaited) {
  TKxQueue queue;
  std::string order;
  std::vector<std::unique_ptr<TKxTask>> tasks;
  for (const char* name : {"A", "B"}) {
    tasks.push_back(std::make_unique<TKxTask>(scheduler_, name));
    tasks.back()->OnExecute = [&queue](TKxTask& t) { t.WaitFor(queue, KxInfinite); };
    // Notes the order in which the tasks are released, not the order of their later steps.
    tasks.back()->OnResume = [&order](TKxTask& t) { order += t.Name(); };
    tasks.back()->Start();
    // Run after each start, so that A is already waiting when B begins to.
    scheduler_.RunStep();
  }
  // Count() is the number of waiting tasks; the messages have MessageCount().
  EXPECT_EQ(queue.Count(), 2);
  queue.PutMessage(KxGetMessage());
  // No step has run since the put: the task is resumed inside PutMessage itself.
  EXPECT_EQ(order, "A");
  queue.PutMessage(KxGetMessage());
  EXPECT_EQ(order, "AB");
  for (auto& task : tasks) task->Stop();
}

TEST_F(QueueTest, WaitCompletesAtOnceWhileMessagesAreQueued) {
  TKxQueue queue;
  TKxTask task(scheduler_, "T");
  std::vector<int> results;
  task.OnExecute = [&](TKxTask& t) {
    // Notes at the start of each step how the wait of the step before ended.
    results.push_back(t.WaitResult());
    t.WaitFor(queue, KxNoWait);
  };
  task.Start();
  scheduler_.RunStep();  // waits with no time: not available
  queue.PutMessage(KxGetMessage());
  scheduler_.RunStep();  // a message is queued: done
  scheduler_.RunStep();
  // The first step finds wrDone, having waited for nothing yet. The second finds wrNotAvailable
  // from the wait on the empty queue, the third wrDone from the wait made with a message queued.
  // Nobody takes that message, as a wait only looks.
  EXPECT_EQ(results, (std::vector<int>{wrDone, wrNotAvailable, wrDone}));
  task.Stop();
}

TEST_F(QueueTest, ADestroyedQueueReleasesItsWaitersAndLogsOff) {
  TKxQueue sender;
  sender.LogOn(0);
  auto queue = std::make_unique<TKxQueue>();
  // Kept apart because it is needed after the queue is gone, to address a message to the node that
  // was there.
  const uint16_t index = queue->LogOn(0).Index();
  const int32_t nodes = MessageDispatcher->NodeCount();
  TKxTask task(scheduler_, "T");
  task.OnExecute = [&](TKxTask& t) { t.WaitFor(*queue, KxInfinite); };
  task.Start();
  scheduler_.RunStep();
  queue.reset();
  EXPECT_EQ(task.WaitResult(), wrDestroyed);
  EXPECT_EQ(MessageDispatcher->NodeCount(), nodes - 1);
  TKxMessage* message = KxGetMessage();
  message->SetReceiver(index, 0, 0);
  EXPECT_EQ(test::MessageOf([&] { sender.SendMessage(message); }),
            "Message receiver node doesn't exist");
  // Stopped without another step, since OnExecute would use the queue pointer, which is empty now.
  task.Stop();
}

TEST_F(QueueTest, LogOnAndLogOffRefuseTheWrongState) {
  TKxQueue queue, other;
  // Run in order, each on the state the last one left: the third case leaves the queue logged on,
  // and the fourth logs it off and takes domain 150 before the other queue asks for it.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { queue.LogOff(); }, "TKxQueue.LogOff: Queue is not logged on"},
      {[&] { queue.SendMessage(KxGetMessage()); }, "TKxQueue.SendMessage: Queue is not logged on"},
      {[&] { queue.LogOn(0), queue.LogOn(0); }, "TKxQueue.LogOn: Queue is already logged on"},
      {[&] { queue.LogOff(), queue.LogOn(150), other.LogOn(150); },
       "RegisterDomain: domain ID conflict"},
  };
  for (const auto& [operation, text] : cases) EXPECT_EQ(test::MessageOf(operation), text);
  // The failed log on left no node behind, so the same queue can log on once the domain is free.
  EXPECT_EQ(other.Node(), nullptr);
  queue.LogOff();
  const TKxMessageNode& node = other.LogOn(150);
  EXPECT_EQ(&node, other.Node());
}

}  // namespace
}  // namespace tav
