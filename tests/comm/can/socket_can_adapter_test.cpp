/*
 * Tests of the SocketCAN adapter, by itself and beneath the CAN driver. Most of them name an
 * interface that is expected to be absent and so need no CAN hardware. The last one works on vcan0
 * and skips itself where that interface or CAN sockets are lacking: a second raw socket writes
 * frames as a drive would, and the adapter is polled until one gets through its filter.
 */
#include "comm/can/socket_can_adapter.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/can/can_driver.h"
#include "comm/can/can_frame_layout.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/thread_manager.h"
#include "script/composites/sl_dictionary.h"
#include "tests/comm/can/can_server.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

// Nine characters, within the 15 that Linux allows for an interface name, so the lookup fails
// because the interface is absent and not because the name is too long.
const char* const kMissingInterface = "tavnocan9";

TEST(SocketCanAdapterTest, AMissingInterfaceFindsNoDevice) {
  TSocketCanAdapter adapter(kMissingInterface);
  EXPECT_EQ(adapter.InitializeBoard(-1), crNoDevice);
  EXPECT_EQ(adapter.StartChip(), crNotInitialized);
  uint8_t byte = 0x30;
  EXPECT_EQ(adapter.SendData(CanTelegramIdent(255, 5, 0), 1, 1, &byte), crNotInitialized);
  TCanEvent event;
  // Without a board ReadAc gives 0, the same value as for an empty queue, and not an error code.
  EXPECT_EQ(adapter.ReadAc(event), 0);
}

TEST(SocketCanAdapterTest, TheDriverOpensOfflineWithoutTheInterface) {
  SetCanAdapterFactory(SocketCanAdapterFactory(kMissingInterface));
  test::ReportLines report;
  TKxScheduler scheduler;
  TThreadManager thread_manager;
  {
    // The driver lives in a block of its own: it ends before the report its callback writes to,
    // and before the factory is set back to null for the tests that follow.
    TCANDriver driver;
    report.Attach(driver);
    driver.Open(scheduler, thread_manager);
    // A board that fails does not make Open fail: the driver is open and offline at once, and the
    // reason goes to the report.
    EXPECT_TRUE(driver.IsOpen());
    EXPECT_TRUE(driver.IsOffline());
    EXPECT_EQ(report.Take(),
              std::vector<std::string>{
                  "CAN: Board initialization failed: No CAN device or driver found"});
  }
  SetCanAdapterFactory(nullptr);
}

TEST(SocketCanAdapterTest, TheInterfaceIsASetting) {
  const auto settings = MakeRef<TSLDictionary>();
  EXPECT_EQ(SocketCanInterfaceSetting(*settings), "can0");
  // An integer under the key is not taken as a name, so the default stays.
  settings->SetInteger("SocketCANInterface", 1);
  EXPECT_EQ(SocketCanInterfaceSetting(*settings), "can0");
  const auto named = MakeRef<TSLDictionary>();
  named->SetString("SocketCANInterface", "vcan1");
  EXPECT_EQ(SocketCanInterfaceSetting(*named), "vcan1");
}

// A raw socket on vcan0 that plays a drive.
class VirtualInterface {
 public:
  VirtualInterface() : socket_(socket(PF_CAN, SOCK_RAW, CAN_RAW)) {
    sockaddr_can address{};
    address.can_family = AF_CAN;
    address.can_ifindex = static_cast<int>(if_nametoindex("vcan0"));
    // if_nametoindex gives 0 for an unknown name, and binding to index 0 would mean all CAN
    // interfaces. The index is therefore checked before bind.
    ready_ = socket_ >= 0 && address.can_ifindex != 0 &&
             bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~VirtualInterface() {
    if (socket_ >= 0) close(socket_);
  }
  bool Ready() const { return ready_; }
  void Send(uint32_t ident, const std::string& data) {
    can_frame frame{};
    // The flag marks a 29-bit identifier; without it the kernel would take the frame as one with
    // 11 bits.
    frame.can_id = ident | CAN_EFF_FLAG;
    frame.can_dlc = static_cast<uint8_t>(data.size());
    std::memcpy(frame.data, data.data(), data.size());
    ASSERT_EQ(write(socket_, &frame, sizeof frame), static_cast<ssize_t>(sizeof frame));
  }

 private:
  const int socket_;
  bool ready_ = false;
};

TEST(SocketCanAdapterTest, OnVcan0OnlyFramesForTheMasterPass) {
  VirtualInterface drive;
  if (!drive.Ready()) GTEST_SKIP() << "no CAN sockets or no vcan0 on this system";
  TSocketCanAdapter adapter("vcan0");
  ASSERT_EQ(adapter.InitializeBoard(-1), crOK);
  ASSERT_EQ(adapter.SetAcceptance(0, 0x7FF, CanReceiverCode(255), kCanReceiverMask), crOK);
  ASSERT_EQ(adapter.StartChip(), crOK);
  drive.Send(CanTelegramIdent(5, 254, 0), "\x30\x00");
  drive.Send(CanTelegramIdent(5, 255, 0), "\x31\x00");
  TCanEvent event;
  int32_t kind = 0;
  // The lambda keeps the kind it polled, because ReadAc takes the event out of the queue and
  // another call could not return it again.
  ASSERT_TRUE(test::WaitUntil([&] { return (kind = adapter.ReadAc(event)) != 0; }));
  EXPECT_EQ(kind, ceExtendedData);
  EXPECT_EQ(event.Ident, CanTelegramIdent(5, 255, 0));
  EXPECT_EQ(event.DataLength, 2);
  EXPECT_EQ(event.Data[0], 0x31);
  EXPECT_EQ(adapter.ReadAc(event), 0);  // the other came first and was not let through
}

}  // namespace
}  // namespace tav
