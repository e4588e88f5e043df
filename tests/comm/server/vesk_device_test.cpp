/*
 * Exercises the device entry that stands between tasks and one channel of a port. A task locks the
 * device to own it, and only the owner's telegrams go out to the port. A telegram that comes in is
 * routed by its first byte, either to the queue assigned as the current service or to the address
 * set for unsolicited ones. The fake port records what was sent and counts its closes, while the
 * tests deliver incoming telegrams themselves. The last test covers the list that owns devices and
 * gives them their handles.
 */
#include "comm/server/vesk_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <utility>
#include <vector>

#include "runtime/tasks/thread_manager.h"
#include "comm/server/vesk_device_list.h"
#include "comm/server/vesk_result.h"
#include "runtime/exception.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task.h"
#include "tests/comm/fake_port_driver.h"
#include "tests/support/message_client.h"
#include "tests/support/messaging.h"

namespace tav {
namespace {

using Bytes = std::string;

// A device on channel 2 of a port without a line; the test plays the port's delivery task.
class VeskDeviceTest : public ::testing::Test {
 protected:
  VeskDeviceTest() {
    server_queue_.LogOn(0);
    port_.SetPortName("COM5");
    for (TKxTask* task : {&first_, &second_}) task->Start();
  }

  // Claims channel 2 whatever the name, so a second device made on the same port finds its channel
  // taken.
  static std::unique_ptr<TVeskDevice> NewDevice(TPortDriver& port, TKxQueue& queue,
                                                const std::string& name = "COM5") {
    return std::make_unique<TVeskDevice>(name, queue, 2, port);
  }
  void Receive(const Bytes& telegram) { port_.DoReceive(2, telegram); }
  // Empties reply_queue_ until GetMessage returns null. Each text is copied before its message is
  // released.
  std::vector<Bytes> TakeReplies() {
    std::vector<Bytes> replies;
    while (TKxMessage* message = reply_queue_.GetMessage()) {
      replies.push_back(message->GetText());
      KxReleaseMessage(message);
    }
    return replies;
  }

  // Declared first, so messaging is there before the port, the queues and the tasks are built and
  // goes only after them. For the same reason the scheduler stands before the tasks that refer to
  // it.
  test::MessagingCreated messaging_;
  test::FakePortDriver port_{4};
  TKxQueue server_queue_;
  TKxQueue reply_queue_;
  test::MessageClient opener_;
  TKxScheduler scheduler_;
  TThreadManager thread_manager_;
  TKxTask first_{scheduler_, "first"};
  TKxTask second_{scheduler_, "second"};
};

TEST_F(VeskDeviceTest, OneOwnerAtATimeInTheOrderOfLocking) {
  port_.Open(scheduler_, thread_manager_);
  auto device = NewDevice(port_, server_queue_);
  device->Lock(first_, KxInfinite);
  EXPECT_TRUE(device->IsOwner(first_));
  // The device is taken, so the second task is suspended in the queue of waiters instead of being
  // refused.
  device->Lock(second_, KxInfinite);
  EXPECT_EQ(second_.State(), tsSuspended);

  // Waiting does not make a task the owner: its Send and Unlock are both refused, and nothing
  // reaches the port.
  EXPECT_EQ(device->Send(second_, "\x30"), vrNotOwner);
  EXPECT_EQ(device->Unlock(second_), vrNotOwner);
  EXPECT_TRUE(port_.Sent().empty());

  EXPECT_EQ(device->Send(first_, "\x30\x01"), prOK);
  EXPECT_EQ(port_.Sent(), (std::vector<std::pair<int32_t, Bytes>>{{2, "\x30\x01"}}));
  // Unlocking hands the device straight to the waiting task and makes it ready, without a second
  // call of Lock.
  EXPECT_EQ(device->Unlock(first_), prOK);
  EXPECT_TRUE(device->IsOwner(second_));
  EXPECT_EQ(second_.State(), tsReady);
}

TEST_F(VeskDeviceTest, RepliesGoByTheirCodeToTheCurrentServiceAndTheRestToTheOpener) {
  port_.Open(scheduler_, thread_manager_);
  auto device = NewDevice(port_, server_queue_);
  Receive("\x40\x01");  // nobody listens yet: dropped
  device->SetUnsolicitedAddress(opener_.Index(), 0, 5);
  // From here a telegram that begins with 30 goes to reply_queue_, while one that begins with 31
  // still goes to the opener.
  device->AssignCurrentService(reply_queue_, 0x30);
  Receive(Bytes("\x30\x00\x07", 3));
  Receive("\x31\x02");  // another code
  Receive("");          // nothing at all
  // After the release the code 30 has no taker any more, so the late reply goes to the opener like
  // any unsolicited telegram.
  device->ReleaseCurrentService(reply_queue_);
  Receive(Bytes("\x30\x00", 2));  // late

  EXPECT_EQ(TakeReplies(), std::vector<Bytes>{Bytes("\x30\x00\x07", 3)});
  for (const Bytes& expected : {Bytes("\x31\x02"), Bytes("\x30\x00", 2)}) {
    auto message = opener_.Next();
    ASSERT_TRUE(message);
    // The message type is the 5 that was given to SetUnsolicitedAddress.
    EXPECT_EQ(message->type, 5);
    EXPECT_EQ(message->text, expected);
  }
  // Nothing is left after the two messages, which shows that the telegram from before the address
  // was set and the empty one were both dropped.
  EXPECT_EQ(opener_.Pending(), 0u);
}

TEST_F(VeskDeviceTest, CurrentServiceMisuseRaises) {
  port_.Open(scheduler_, thread_manager_);
  auto device = NewDevice(port_, server_queue_);
  TKxQueue other;
  // Stays in force through both misuses: a second queue can neither take the service over nor
  // release it.
  device->AssignCurrentService(reply_queue_, 0x30);
  const std::pair<std::function<void()>, std::string> misuses[] = {
      {[&] { device->AssignCurrentService(other, 0x31); },
       "TVeskDevice.AssignCurrentService: current service is already assigned"},
      {[&] { device->ReleaseCurrentService(other); },
       "TVeskDevice.ReleaseCurrentService: wrong current service queue"},
  };
  for (const auto& [misuse, text] : misuses) {
    try {
      misuse();
      ADD_FAILURE() << text;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), text);
    }
  }
}

TEST_F(VeskDeviceTest, AnEntryWhoseClaimFailedHasNoPort) {
  auto owner = NewDevice(port_, server_queue_);
  auto second = NewDevice(port_, server_queue_, "COM5:2");  // the channel is taken
  // A failed claim raises nothing. The entry exists without a port and can even be locked, but its
  // Send returns vrNoPort.
  EXPECT_EQ(second->PortDriver(), nullptr);
  second->Lock(first_, KxInfinite);
  EXPECT_EQ(second->Send(first_, "\x30"), vrNoPort);
  second.reset();
  EXPECT_EQ(port_.Closes(), 0);  // leaves the port to the first entry
  EXPECT_TRUE(port_.HasChannel(2));
  // The entry that holds the claim closes the port and frees the channel when it is destroyed.
  owner.reset();
  EXPECT_EQ(port_.Closes(), 1);
  EXPECT_FALSE(port_.HasChannel(2));
}

TEST_F(VeskDeviceTest, TraceLinesCarryDirectionAndCommandCode) {
  port_.Open(scheduler_, thread_manager_);
  auto device = NewDevice(port_, server_queue_);
  std::vector<std::pair<uint16_t, std::string>> lines;
  device->SetOnTrace(
      [&](uint16_t code, const std::string& text) { lines.emplace_back(code, text); });
  // Send refuses a task that is not the owner, so the lock has to come before the traced
  // telegrams.
  device->Lock(first_, KxInfinite);
  device->Send(first_, Bytes("\x30\x00\xAB", 3));
  Receive(Bytes("\x30\x00", 2));
  ASSERT_EQ(lines.size(), 2u);
  // "(" time stamp ") - " port name, direction, the telegram in hexadecimal.
  const auto traced = [](const std::string& line, const std::string& rest) {
    // The time stamp differs from run to run, so the pattern fixes only its form: optional blanks,
    // digits and three decimals.
    return std::regex_match(line, std::regex(R"(\( *\d+\.\d{3}\) - )" + rest));
  };
  // The low byte is the telegram's first byte and the part above it the direction: 0x100 + 0x30
  // for a telegram going out, 0x200 + 0x30 for one coming in.
  EXPECT_EQ(lines[0].first, 0x130);
  EXPECT_TRUE(traced(lines[0].second, "COM5 OUT: 30 00 AB ")) << lines[0].second;
  EXPECT_EQ(lines[1].first, 0x230);
  EXPECT_TRUE(traced(lines[1].second, "COM5 IN: 30 00 ")) << lines[1].second;
}

TEST_F(VeskDeviceTest, TraceLinesShowNoPassword) {
  port_.Open(scheduler_, thread_manager_);
  auto device = NewDevice(port_, server_queue_);
  std::vector<std::string> lines;
  device->SetOnTrace([&](uint16_t, const std::string& text) { lines.push_back(text); });
  device->Lock(first_, KxInfinite);
  // A read of a password parameter. The request itself is shown in full, but the answers to it are
  // masked from their third byte on.
  device->Send(first_, Bytes("\x88\x00\xC0\x0C", 4));
  // The 01 in the second byte keeps the mask waiting for the real answer. If the mask ended here,
  // the next line would show the text pw as 70 77.
  Receive(Bytes("\x88\x01\x02", 3));  // still working
  Receive(Bytes("\x88\x00pw", 4));
  // Code 01 with text behind it is a login, so everything after the first byte is masked.
  device->Send(first_, Bytes("\x01pw", 3));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[0].ends_with("COM5 OUT: 88 00 C0 0C ")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with("COM5 IN: 88 01 ** ")) << lines[1];
  EXPECT_TRUE(lines[2].ends_with("COM5 IN: 88 00 ** ** ")) << lines[2];
  EXPECT_TRUE(lines[3].ends_with("COM5 OUT: 01 ** ** ")) << lines[3];
}

// A closed device leaves nothing behind, and its handle finds no later device.
TEST(VeskDeviceListTest, HandlesCountOnAndAreNeverReused) {
  test::CreateMessaging();
  test::FakePortDriver port(8);
  TKxQueue queue;
  TVeskDeviceList list;
  std::vector<TVeskDevice*> devices;
  for (int channel = 0; channel < 3; ++channel) {
    devices.push_back(&list.Add(std::make_unique<TVeskDevice>(
        "CAN", queue, channel, port)));
    EXPECT_EQ(devices.back()->Handle(), channel);
  }
  // The list owns its devices, so devices[1] is not used after this.
  list.Remove(*devices[1]);
  EXPECT_EQ(list.GetDevice(1), nullptr);
  EXPECT_EQ(list.Count(), 2);
  // The next handle is 3 although the list holds only two devices. A handle taken from the count
  // would be 2 and collide with devices[2].
  EXPECT_EQ(list.Add(std::make_unique<TVeskDevice>("CAN:3", queue, 3, port)).Handle(), 3);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetDevice(2), devices[2]);
  // A handle that was not given out, here one too high and a negative one, finds null.
  EXPECT_EQ(list.GetDevice(4), nullptr);
  EXPECT_EQ(list.GetDevice(-1), nullptr);
  // Two entries are named "CAN" here, with handles 0 and 2, and the search returns the first.
  // Names must match in case as well.
  EXPECT_EQ(list.FindDevice("CAN"), devices[0]);
  EXPECT_EQ(list.FindDevice("can"), nullptr);
  EXPECT_EQ(list.FindDevice("CAN:3")->Handle(), 3);
  list.RemoveAll();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetDevice(0), nullptr);
}

}  // namespace
}  // namespace tav
