/*
 * Runs the scripts' CAN driver and its manager on a virtual bus that records the adapter calls as
 * text and can make a chosen call fail. Open goes through the start calls in a fixed order and
 * stops at the first failure; after that, received frames are taken on the thread manager's
 * thread, which calls OnReceive. The factory has to be installed before a driver is made, because
 * the adapter comes from it.
 */
#include "comm/can/can_com_drv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "comm/can/can_frame_layout.h"
#include "comm/can/can_manager.h"
#include "runtime/exception.h"
#include "runtime/tasks/thread_manager.h"
#include "tests/comm/can/can_server.h"
#include "tests/sim/virtual_can_bus.h"
#include "tests/support/debug_capture.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

// The calls a handle made, without its reads.
std::vector<std::string> CallsBut(const sim::VirtualCanBus& bus, const std::string& skipped) {
  // The text to skip is compared as a prefix. Reads are left out because they would disturb a
  // comparison of the whole list.
  std::vector<std::string> calls;
  for (const std::string& call : bus.Calls()) {
    if (!call.starts_with(skipped)) calls.push_back(call);
  }
  return calls;
}

class CanComDrvTest : public ::testing::Test {
 protected:
  // The thread manager is declared after the bus and so goes first, while the bus its thread may
  // use still exists.
  CanComDrvTest() { bus_.InstallFactory(); }

  test::DebugCapture debug_;
  sim::VirtualCanBus bus_;
  TThreadManager thread_manager_;
};

// The message of the exception that work raises, empty when it raises none.
std::string Raised(const std::function<void()>& work) {
  // Only the program's own Exception becomes a message; anything else passes through and fails the
  // test.
  try {
    work();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

TEST_F(CanComDrvTest, NeedsAThreadManagerAndABackEnd) {
  EXPECT_EQ(Raised([] { TCANComDrv driver(nullptr); }),
            "Internal Error: ThreadManager not assigned");
  // Takes away the factory the fixture installed. A manager can still be made; the refusal comes
  // with the driver.
  SetCanAdapterFactory(nullptr);
  TCANManager manager;
  EXPECT_EQ(Raised([&] { manager.CreateComDriver(); }),
            "CAN: adapter 'USB-CAN converter' not available");
}

TEST_F(CanComDrvTest, StartsAt500KbitLettingEveryFrameThrough) {
  TCANComDrv driver(&thread_manager_);
  EXPECT_TRUE(driver.Open());
  EXPECT_EQ(driver.LastResult(), 0);
  // The list is compared whole, so the order counts too: the chip starts after all its settings,
  // and the event is registered last. An acceptance mask of zero compares no bit of an identifier,
  // which lets every frame through.
  EXPECT_EQ(CallsBut(bus_, "ReadAc"),
            (std::vector<std::string>{
                "InitializeBoard(-1)", "ResetBoard()", "ResetChip()",
                "InitializeChip(1, 1, 8, 7, 0)", "InitializeChip2(1, 1, 8, 7, 0)", "SetMode(0, 0)",
                "SetMode2(0, 0)", "SetOutputControl(-1)", "SetOutputControl2(-1)",
                "SetAcceptance(00000000h, 00000000h, 00000000h, 00000000h)",
                "SetAcceptance2(00000000h, 00000000h, 00000000h, 00000000h)", "EnableFifo()",
                "StartChip()", "SetInterruptEvent(event)"}));
}

TEST_F(CanComDrvTest, StartingStopsAtTheFirstCallThatFails) {
  // The first call, one in the middle and the last of the start sequence.
  const struct {
    const char* call;
    int32_t result;
  } cases[] = {{"InitializeBoard", 0xFE00}, {"SetMode2", -605}, {"SetInterruptEvent", -1}};
  for (const auto& c : cases) {
    // The bus outlives the drivers of the loop, so calls and results of one case must be cleared
    // for the next.
    bus_.ClearCalls();
    bus_.SetResult(c.call, c.result);
    TCANComDrv driver(&thread_manager_);
    EXPECT_FALSE(driver.Open()) << c.call;
    EXPECT_EQ(driver.LastResult(), c.result);
    // Looked at while the driver still exists, so that calls made as it goes away cannot take the
    // last place. The parenthesis makes the whole name count.
    EXPECT_TRUE(CallsBut(bus_, "ReadAc").back().starts_with(std::string(c.call) + "(")) << c.call;
    bus_.ClearResults();
  }
}

TEST_F(CanComDrvTest, SendsOnlyWhatAFrameCanCarry) {
  std::vector<std::pair<uint32_t, std::string>> heard;
  bus_.AddListener(
      [&](uint32_t ident, const std::string& data) { heard.emplace_back(ident, data); });
  TCANComDrv driver(&thread_manager_);
  ASSERT_TRUE(driver.Open());
  // The length decides, not the text: two of the three bytes go out. Refused are nine bytes, a
  // length beyond the text, and 20000000h, the first identifier that needs more than 29 bits.
  EXPECT_EQ(driver.SendData(0x1FFFFFFF, 2, "\x01\x02\x03"), 1);
  EXPECT_EQ(driver.SendData(0x123, 9, "123456789"), 0);
  EXPECT_EQ(driver.SendData(0x123, 4, "123"), 0);
  EXPECT_EQ(driver.SendData(0x20000000, 1, "1"), 0);
  EXPECT_EQ(heard, (std::vector<std::pair<uint32_t, std::string>>{{0x1FFFFFFF, "\x01\x02"}}));
}

TEST_F(CanComDrvTest, ThreeFramesInOneEventKeepTheLastAndTellOnce) {
  TCANComDrv driver(&thread_manager_);
  // Atomic because OnReceive runs on the port thread while the test reads the count.
  std::atomic<int> told{0};
  driver.OnReceive = [&](TCANComDrv&) { ++told; };
  ASSERT_TRUE(driver.Open());
  // Holds the port thread, so that the three frames wait for one event.
  std::mutex lock;
  std::condition_variable changed;
  bool held = false, go_on = false;
  // This client shares the thread with the driver. While its handler waits, the driver's event
  // cannot be handled, and the frames pile up behind it.
  TThreadClient& blocker = thread_manager_.NewThreadClient([&](TThreadClient&) {
    std::unique_lock guard(lock);
    held = true;
    changed.notify_all();
    changed.wait(guard, [&] { return go_on; });
  });
  blocker.SetEvent();
  {
    std::unique_lock guard(lock);
    // Without this wait the first frame could be handled before the thread is held, and would be
    // told separately.
    changed.wait(guard, [&] { return held; });
  }
  bus_.Transmit(0x100, "one");
  bus_.Transmit(0x200, "two");
  bus_.Transmit(0x300, "three");
  {
    std::lock_guard guard(lock);
    go_on = true;
    changed.notify_all();
  }
  ASSERT_TRUE(test::WaitUntil([&] { return told > 0; }));
  // The driver keeps one frame, so data and identifier are those of the last of the three.
  EXPECT_EQ(driver.Response(), "three");
  EXPECT_EQ(driver.LastIdent(), 0x300u);
  blocker.Release();  // every event has been handled once the blocker is gone
  EXPECT_EQ(told, 1);
}

// The script driver and the port driver each have a handle on the adapter.
TEST(CanComDrvBesideThePortTest, NeitherTouchesTheOthersHandle) {
  test::DebugCapture debug;
  test::CanServer can;
  ASSERT_EQ(can.Open(5), "OpenDevice\tOK\t0");
  // The length is given because the answer holds a zero byte, at which a plain literal would end.
  can.drive.SetCommand(0x30, [](const std::string&) { return std::string("\x30\x00\x05", 3); });
  TCANManager manager;
  const std::unique_ptr<TCANComDrv> script = manager.CreateComDriver();
  ASSERT_TRUE(script->Open());
  EXPECT_TRUE(can.Driver().IsOnline());
  EXPECT_EQ(can.Request(test::Line(1, 0, "\x30")), "1\t0\t3\t30\t0\t5");
  // The drive's answer to the port's request, from node 5 to master 255 with no frame to follow,
  // reaches the script's handle as well.
  ASSERT_TRUE(test::WaitUntil([&] { return script->LastIdent() == CanTelegramIdent(5, 255, 0); }));
  EXPECT_EQ(script->Response(), std::string("\x30\x00\x05", 3));
}

TEST(CanManagerTest, NamesTheBitRatesAndInterfaces) {
  TCANManager manager;
  EXPECT_EQ(manager.Driver(), nullptr);
  ASSERT_EQ(manager.GetBaudRateCount(), 7);
  EXPECT_EQ(manager.GetBaudRateName(0), "1 Mbaud");
  EXPECT_EQ(manager.GetBaudRateName(3), "250 kbaud");
  EXPECT_EQ(manager.GetBaudRateName(6), "10 kbaud");
  // Valid indexes are 0 to 6; one past the end gives an empty name instead of an exception.
  EXPECT_EQ(manager.GetBaudRateName(7), "");
  ASSERT_EQ(manager.GetInterfaceCount(), 1);
  EXPECT_EQ(manager.GetInterfaceName(0), "USB-CAN converter");
}

}  // namespace
}  // namespace tav
