/*
 * Runs the Ethernet driver against simulated drives over real UDP sockets on loopback. SetChannel
 * with a handler claims a drive's address and gives it a place in the driver's list; SetChannel
 * with a null handler releases it. Datagrams are received in the background, and their delivery to
 * the handlers waits until the test steps the scheduler. That gap lets tests change the claims
 * between arrival and delivery. The driver must be opened before it can send, and it closes once
 * no address is claimed.
 */
#include "comm/eth/eth_driver.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/thread_manager.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/udp_transport.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

using Bytes = std::string;

constexpr uint32_t kFirst = 0x7F00000A;   // 127.0.0.10
constexpr uint32_t kSecond = 0x7F00000B;  // 127.0.0.11
constexpr uint32_t kStranger = 0x7F00000C;

// A drive's address as the channel that names it.
int32_t Channel(uint32_t address) { return static_cast<int32_t>(address); }

// What a handler was given and whose handler it was. Comparing whole records catches a telegram
// that reaches the wrong drive or comes with the wrong place.
struct Delivery {
  char drive;
  uint8_t place;
  Bytes telegram;
  bool operator==(const Delivery&) const = default;
};

// Two simulated drives on loopback addresses and a third that nobody claims, all on the port the
// first one got. The scheduler is stepped by the test's own thread.
class ETHDriverTest : public ::testing::Test {
 protected:
  ETHDriverTest() { test::CreateMessaging(); }
  // The driver goes first, while the scheduler and the log its handlers write to still exist; by
  // member order alone the log would be destroyed before it.
  ~ETHDriverTest() override { driver_.reset(); }

  // Handlers must run on the thread that steps the scheduler, which is why the log needs no lock.
  TPortReceiveHandler HandlerOf(char drive) {
    return [this, drive](uint8_t place, const Bytes& telegram) {
      EXPECT_EQ(std::this_thread::get_id(), test_thread_);
      received_.push_back({drive, place, telegram});
    };
  }
  // The claim order matters to the tests: A gets place 0 and B place 1.
  void OpenAndClaimBoth() {
    driver_->Open(scheduler_, manager_);
    ASSERT_EQ(driver_->SetChannel(Channel(kFirst), HandlerOf('A')), prOK);
    ASSERT_EQ(driver_->SetChannel(Channel(kSecond), HandlerOf('B')), prOK);
  }
  bool ReceiveCount(size_t count) {
    return test::PumpUntil(scheduler_, [&] { return received_.size() >= count; });
  }
  // Steps the scheduler a while to see that nothing more comes.
  void Settle() { test::PumpUntil(scheduler_, [] { return false; }, 100); }
  // The driver's own address as the drives see it, learnt from a request and its reply.
  sim::UdpTransport::Endpoint DriverEndpoint() {
    // The exchange also tells the first drive where to send, which its unsolicited telegrams rely
    // on afterwards.
    EXPECT_EQ(driver_->Send(Channel(kFirst), "\x01"), prOK);
    EXPECT_TRUE(ReceiveCount(received_.size() + 1));
    // The reply is dropped from the log so that later counts start at zero.
    received_.clear();
    return *lines_[0].LastSender();
  }

  std::array<sim::DriveModel, 3> drives_;
  // Array elements are initialised in order, so the second and third can already ask the first for
  // its port.
  std::array<sim::UdpTransport, 3> lines_{
      sim::UdpTransport(drives_[0], kFirst),
      sim::UdpTransport(drives_[1], kSecond, lines_[0].Port()),
      sim::UdpTransport(drives_[2], kStranger, lines_[0].Port())};
  TKxScheduler scheduler_;
  TThreadManager manager_{"VeskServer"};
  std::unique_ptr<TETHDriver> driver_ = std::make_unique<TETHDriver>(lines_[0].Port());
  std::vector<Delivery> received_;
  const std::thread::id test_thread_ = std::this_thread::get_id();
};

TEST_F(ETHDriverTest, Defaults) {
  const TETHDriver driver;
  EXPECT_EQ(driver.DrivePort(), 20000);
  EXPECT_EQ(driver.TypeName(), "ETH");
  EXPECT_EQ(driver.ChannelCount(), 256);
  EXPECT_EQ(driver.PortName(), "");
}

TEST_F(ETHDriverTest, ATelegramGoesToTheDrivePortAsOneDatagram) {
  OpenAndClaimBoth();
  EXPECT_EQ(driver_->Send(Channel(kSecond), "\x30\x01\x02"), prOK);
  ASSERT_TRUE(drives_[1].WaitForRequests(1));
  EXPECT_EQ(drives_[1].Requests(), std::vector<Bytes>{"\x30\x01\x02"});
  EXPECT_TRUE(drives_[0].Requests().empty());
}

TEST_F(ETHDriverTest, AddressesTakePlacesInClaimOrderAndMoveDownWhenOneIsReleased) {
  const Bytes version = sim::DriveModel::VersionAnswer();
  OpenAndClaimBoth();
  EXPECT_EQ(driver_->IndexOfAddress(kFirst), 0);
  EXPECT_EQ(driver_->IndexOfAddress(kSecond), 1);
  EXPECT_EQ(driver_->IndexOfAddress(kStranger), -1);
  EXPECT_EQ(driver_->OpenChannelCount(), 2);
  EXPECT_TRUE(driver_->HasChannel(Channel(kSecond)));
  EXPECT_EQ(driver_->LastAddress(), kSecond);
  ASSERT_EQ(driver_->Send(Channel(kFirst), "\x01"), prOK);
  ASSERT_TRUE(ReceiveCount(1));
  // Sent after the first reply has arrived, because replies of two drives have no fixed order
  // between them.
  ASSERT_EQ(driver_->Send(Channel(kSecond), "\x01"), prOK);
  ASSERT_TRUE(ReceiveCount(2));
  EXPECT_EQ(received_, (std::vector<Delivery>{{'A', 0, version}, {'B', 1, version}}));

  received_.clear();
  EXPECT_EQ(driver_->SetChannel(Channel(kFirst), nullptr), prOK);
  EXPECT_EQ(driver_->IndexOfAddress(kSecond), 0);
  EXPECT_FALSE(driver_->HasChannel(Channel(kFirst)));
  // Releasing an address that is not claimed is no error.
  EXPECT_EQ(driver_->SetChannel(Channel(kFirst), nullptr), prOK);  // not claimed
  ASSERT_EQ(driver_->Send(Channel(kSecond), "\x01"), prOK);
  ASSERT_TRUE(ReceiveCount(1));
  EXPECT_EQ(received_, (std::vector<Delivery>{{'B', 0, version}}));
  // The place the second drive left is free again.
  EXPECT_EQ(driver_->SetChannel(Channel(kFirst), HandlerOf('A')), prOK);
  EXPECT_EQ(driver_->IndexOfAddress(kFirst), 1);
}

TEST_F(ETHDriverTest, AReleaseMovesTheLaterHandlersDownAndLeavesNoCopyAtTheEnd) {
  driver_->Open(scheduler_, manager_);
  // No drive has these addresses; the telegrams are fed in through DoReceive, by place.
  for (char drive = '0'; drive < '5'; ++drive) {
    ASSERT_EQ(driver_->SetChannel(Channel(0x0A000000 + drive), HandlerOf(drive)), prOK);
  }
  driver_->SetChannel(Channel(0x0A000000 + '2'), nullptr);
  // With '2' gone from place 2, '3' moves from 3 to 2 and '4' from 4 to 3. Place 4 must then be
  // empty: a handler left there would log '4' a second time.
  for (uint8_t place = 0; place < 5; ++place) driver_->DoReceive(place, "\x01");
  EXPECT_EQ(received_, (std::vector<Delivery>{
                           {'0', 0, "\x01"}, {'1', 1, "\x01"}, {'3', 2, "\x01"}, {'4', 3, "\x01"},
                       }));
}

TEST_F(ETHDriverTest, TheDriverStaysOpenWhileAnAddressIsClaimed) {
  OpenAndClaimBoth();
  driver_->SetChannel(Channel(kFirst), nullptr);
  // Close has no effect while the second address is still claimed.
  driver_->Close();
  EXPECT_TRUE(driver_->IsOpen());
  driver_->SetChannel(Channel(kSecond), nullptr);
  driver_->Close();
  EXPECT_FALSE(driver_->IsOpen());
  EXPECT_EQ(driver_->Send(Channel(kSecond), "\x01"), prPortNotOpen);
  OpenAndClaimBoth();  // and opens again
  ASSERT_EQ(driver_->Send(Channel(kSecond), "\x01"), prOK);
  ASSERT_TRUE(ReceiveCount(1));
}

TEST_F(ETHDriverTest, AnAddressIsClaimedOnceAndAtMostTwoHundredFiftySixAtATime) {
  OpenAndClaimBoth();
  EXPECT_EQ(driver_->SetChannel(Channel(kFirst), HandlerOf('A')), prChannelInUse);
  // Starting at 2 counts the two drives already claimed, so the loop fills places 2 to 255 and the
  // next claim is refused.
  for (uint32_t i = 2; i < TETHDriver::kPlaces; ++i) {
    ASSERT_EQ(driver_->SetChannel(Channel(0x0A000000 + i), HandlerOf('x')), prOK);
  }
  EXPECT_EQ(driver_->SetChannel(Channel(kStranger), HandlerOf('C')),
            prChannelOutOfRange);
  EXPECT_EQ(driver_->IndexOfAddress(kStranger), -1);
  // The last place still gets its drive's telegrams.
  driver_->SetChannel(Channel(kSecond), nullptr);
  // The release moved the later addresses down by one, so this claim lands at 255, the highest
  // place a uint8_t can carry.
  ASSERT_EQ(driver_->SetChannel(Channel(kSecond), HandlerOf('B')), prOK);
  ASSERT_EQ(driver_->IndexOfAddress(kSecond), 255);
  ASSERT_EQ(driver_->Send(Channel(kSecond), "\x01"), prOK);
  ASSERT_TRUE(ReceiveCount(1));
  EXPECT_EQ(received_[0].drive, 'B');
  EXPECT_EQ(received_[0].place, 255);
}

TEST_F(ETHDriverTest, DatagramsThatAreNoTelegramOfAClaimedDriveAreDropped) {
  OpenAndClaimBoth();
  const sim::UdpTransport::Endpoint driver = DriverEndpoint();
  lines_[2].SendTo(driver, "\x05");  // nobody claims the sender
  // An empty datagram and one of 256 bytes are dropped, while 255 bytes is the longest that
  // passes.
  lines_[0].SendUnsolicited("");
  lines_[0].SendUnsolicited(Bytes(256, '\x06'));
  lines_[0].SendUnsolicited(Bytes(255, '\x07'));
  lines_[0].SendUnsolicited("\x08");
  ASSERT_TRUE(ReceiveCount(2));
  // Two deliveries are expected; the extra steps would bring out a third that came late.
  Settle();
  EXPECT_EQ(received_, (std::vector<Delivery>{{'A', 0, Bytes(255, '\x07')}, {'A', 0, "\x08"}}));
  EXPECT_EQ(driver_->LastDatagram(), "\x08");
}

TEST_F(ETHDriverTest, ATelegramForAnAddressReleasedBeforeItsDeliveryIsDropped) {
  OpenAndClaimBoth();
  DriverEndpoint();
  lines_[0].SendUnsolicited("\x09");
  // Waiting without stepping the scheduler leaves the telegram received but not yet delivered.
  ASSERT_TRUE(test::WaitUntil([&] { return driver_->LastDatagram() == "\x09"; }));
  // If the delivery went by the old place alone, the second drive's handler would now get the
  // first drive's telegram.
  driver_->SetChannel(Channel(kFirst), nullptr);  // the second moves to place 0
  Settle();
  EXPECT_TRUE(received_.empty());
}

// The listener hands telegrams over while claims and releases change the address list: each
// still reaches its drive's handler, in order, at the drive's place of the moment.
TEST_F(ETHDriverTest, TelegramsKeepComingWhileAnotherAddressIsReleasedAndClaimedAgain) {
  OpenAndClaimBoth();
  ASSERT_EQ(driver_->Send(Channel(kSecond), "\x01"), prOK);  // lets the second drive answer us
  ASSERT_TRUE(ReceiveCount(1));
  received_.clear();
  std::vector<Bytes> telegrams;
  ASSERT_EQ(driver_->SetChannel(Channel(kSecond), nullptr), prOK);
  ASSERT_EQ(driver_->SetChannel(Channel(kSecond),
                                [&](uint8_t place, const Bytes& telegram) {
                                  // Compared with the list as it is at delivery, since the first
                                  // release below moves this drive from place 1 to 0.
                                  EXPECT_EQ(place, driver_->IndexOfAddress(kSecond));
                                  telegrams.push_back(telegram);
                                }),
            prOK);
  constexpr int kTelegrams = 100;
  std::thread drive([&] {
    for (int i = 0; i < kTelegrams; ++i) {
      // Each telegram is a different single byte, so the wait below cannot be met by the telegram
      // before it.
      const Bytes telegram(1, static_cast<char>(i));
      lines_[1].SendUnsolicited(telegram);
      // One at a time, so that no datagram overflows the socket on a slow machine.
      test::WaitUntil([&] { return driver_->LastDatagram() == telegram; });
    }
  });
  // The condition changes the claims on purpose: it is evaluated between steps of the scheduler,
  // so deliveries and list changes alternate on this thread.
  test::PumpUntil(scheduler_, [&] {
    driver_->SetChannel(Channel(kFirst), nullptr);
    driver_->SetChannel(Channel(kFirst), HandlerOf('A'));
    return telegrams.size() >= kTelegrams;
  }, 30000);
  // Joined before the assertion, because a failed ASSERT returns at once and destroying a joinable
  // thread ends the program.
  drive.join();
  ASSERT_EQ(telegrams.size(), static_cast<size_t>(kTelegrams));
  for (int i = 0; i < kTelegrams; ++i) EXPECT_EQ(telegrams[i], Bytes(1, static_cast<char>(i)));
  // The first drive's handler logs here, so an empty log shows it got none of the second's
  // telegrams.
  EXPECT_TRUE(received_.empty());
}

TEST_F(ETHDriverTest, ASendThatFailsGivesSendingFailed) {
  OpenAndClaimBoth();
  // Broadcasts are not allowed on the driver's socket.
  EXPECT_EQ(driver_->Send(Channel(0xFFFFFFFF), "\x01"), prSendFailed);
}

TEST_F(ETHDriverTest, UsedAloneADatagramOnlyBecomesTheLastAndIsNotified) {
  // Atomic because OnReceive is called in the background while the test's thread polls the count.
  std::atomic<int> notified{0};
  driver_->OnReceive = [&](TETHDriver& driver) {
    EXPECT_EQ(&driver, driver_.get());
    ++notified;
  };
  // Without a scheduler there is nothing to deliver through, so the claimed handler must stay
  // uncalled.
  driver_->Open();
  ASSERT_EQ(driver_->SetChannel(Channel(kFirst), [](uint8_t, const Bytes&) {
    ADD_FAILURE() << "delivered without scheduler";
  }), prOK);
  EXPECT_EQ(driver_->LastAddress(), kFirst);
  ASSERT_EQ(driver_->Send(Channel(kFirst), "\x01"), prOK);
  ASSERT_TRUE(test::WaitUntil([&] { return notified == 1; }));
  EXPECT_EQ(driver_->LastDatagram(), sim::DriveModel::VersionAnswer());
  // The release has to come first, as Close leaves a driver with claims open.
  driver_->SetChannel(Channel(kFirst), nullptr);
  driver_->Close();
  EXPECT_FALSE(driver_->IsOpen());
}

TEST_F(ETHDriverTest, DestroyingAnOpenDriverWithClaimsEndsItsListener) {
  OpenAndClaimBoth();
  // Neither released nor closed beforehand: the destructor has to stop the listening itself,
  // although Close would refuse here. The fixture's own reset then finds nothing left to destroy.
  driver_.reset();
}

}  // namespace
}  // namespace tav
