/*
 * Sends request telegrams to the driver of a first-generation drive and checks both the replies it
 * gives and the exact bytes the simulated drive reads. A request goes in through Send, which tells
 * at once whether it was accepted; replies arrive later through the channel's callback while the
 * test steps the scheduler. Requests have addresses and words low byte first, and the line has
 * them high byte first. One table covers the request codes, and separate tests cover a request
 * left pending, a silent drive and a line that goes away and returns.
 */
#include "comm/gateway/vp1_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comm/ports/serial_device_paths.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/thread_manager.h"
#include "tests/sim/vp1_drive.h"
#include "tests/support/debug_capture.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

using Bytes = std::string;

// A VP1 telegram as the drive reads it.
Bytes Telegram(uint8_t code, uint32_t address, uint16_t word) {
  // Seven bytes: a colon, the code, 24 bits of address and 16 bits of word, high byte first. Code
  // 4, address 100h and word ABCDh give 3A 04 00 01 00 AB CD, where the request to the driver ends
  // in 00 01 00 CD AB.
  return Bytes{':',
               static_cast<char>(code),
               static_cast<char>(address >> 16),
               static_cast<char>(address >> 8),
               static_cast<char>(address),
               static_cast<char>(word >> 8),
               static_cast<char>(word)};
}

const Bytes kTenBytes("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 10);

// "COM1" leads to the simulated first-generation drive. The scheduler is stepped by the test's
// own thread.
class Vp1DriverTest : public ::testing::Test {
 protected:
  Vp1DriverTest() {
    test::CreateMessaging();
    OpenOn(drive_.DevicePath());
  }
  // The driver lets go of the line before the mapping of its path is changed, and while the
  // scheduler and manager still exist.
  ~Vp1DriverTest() override {
    driver_.Close();
    SetSerialDevicePath("COM1", "");
  }

  // Opens the driver on the line of that path and claims its channel.
  void OpenOn(const std::string& path) {
    // The path has to be mapped before Open looks for COM1. The callback also checks the thread:
    // replies must come out of the scheduler steps, so replies_ needs no lock.
    SetSerialDevicePath("COM1", path);
    driver_.Open(scheduler_, manager_);
    driver_.SetChannel(0, [this](uint8_t channel, const Bytes& reply) {
      EXPECT_EQ(channel, 0);
      EXPECT_EQ(std::this_thread::get_id(), test_thread_);
      replies_.push_back(reply);
    });
  }
  // Returns as soon as there are enough replies, so it does not show that there are no more; tests
  // call Settle and compare the whole list for that.
  bool ReplyCount(size_t count) {
    return test::PumpUntil(scheduler_, [&] { return replies_.size() >= count; });
  }
  // Steps the scheduler a while to see that nothing more comes.
  void Settle() { test::PumpUntil(scheduler_, [] { return false; }, 100); }

  sim::Vp1Drive drive_;
  TKxScheduler scheduler_;
  TThreadManager manager_{"VeskServer"};
  TVp1Driver driver_{1, kVp1BaudRate};
  std::vector<Bytes> replies_;
  const std::thread::id test_thread_ = std::this_thread::get_id();
};

struct Vp1Case {
  // An empty prepare leaves the drive as it starts. The replies are listed in order with the busy
  // answer, status 01, before the final one, and an empty line means the request is settled
  // without the drive.
  const char* name;
  Bytes request;
  std::function<void(sim::Vp1Drive&)> prepare;
  std::vector<Bytes> replies;
  Bytes line;  // what the drive reads
};

class Vp1RequestTest : public Vp1DriverTest, public ::testing::WithParamInterface<Vp1Case> {};

TEST_P(Vp1RequestTest, IsCarriedOutOnTheLineAndAnswered) {
  const Vp1Case& c = GetParam();
  if (c.prepare) c.prepare(drive_);
  ASSERT_EQ(driver_.Send(0, c.request), prOK);
  ASSERT_TRUE(ReplyCount(c.replies.size()));
  // The drive may still be reading the last byte when the reply is out. Settle then leaves time
  // for surplus replies, which the comparisons of the whole lists would show.
  ASSERT_TRUE(drive_.WaitForBytes(c.line.size()));
  Settle();
  EXPECT_EQ(replies_, c.replies);
  EXPECT_EQ(drive_.BytesRead(), c.line);
}

// After a right echo the driver sends "!", after a wrong one "U" and replies FF. A block write
// sends its address telegram, then "!", a count and the data for each block, and ends with 99: ten
// bytes at block size 4 go as 4, 4 and 2, and no data still gives "!" and 99. Byte strings that
// contain a zero are given their length, since the literal would otherwise end there.
const Vp1Case kCases[] = {
    {"ReadWord", Bytes("\x10\x00\x01\x00", 4), [](sim::Vp1Drive& d) { d.SetWord(0x100, 0x1234); },
     {Bytes("\x10\x00\x34\x12", 4)}, Telegram(0, 0x100, 0) + "!"},
    {"WrongEcho", Bytes("\x10\x00\x01\x00", 4), [](sim::Vp1Drive& d) { d.SetWrongEchoes(1); },
     {"\x10\xFF"}, Telegram(0, 0x100, 0) + "U"},
    {"WrongAnswerSum", Bytes("\x10\x00\x01\x00", 4), [](sim::Vp1Drive& d) { d.SetWrongSums(1); },
     {"\x10\xFF"}, Telegram(0, 0x100, 0) + "!"},
    {"WriteWord", Bytes("\x11\x00\x01\x00\xCD\xAB", 6), nullptr, {Bytes("\x11\x00", 2)},
     Telegram(4, 0x100, 0xABCD) + "!"},
    {"WriteWordBusy", Bytes("\x12\x02\x01\x00\xCD\xAB", 6), nullptr,
     {"\x12\x01", Bytes("\x12\x00", 2)}, Telegram(6, 0x102, 0xABCD) + "!"},
    {"Code20", Bytes("\x20\x56\x34\x12", 4), nullptr, {"\x20\x01", Bytes("\x20\x00", 2)},
     Telegram(12, 0x123456, 0) + "!"},
    {"Code21", "\x21", nullptr, {Bytes("\x21\x00", 2)}, Telegram(9, 0, 0) + "!"},
    {"Code22", "\x22", nullptr, {Bytes("\x22\x00", 2)}, Telegram(255, 0, 0) + "!"},
    {"Code23", Bytes("\x23\x00\x00\x08", 4), nullptr, {"\x23\x01", Bytes("\x23\x00", 2)},
     Telegram(8, 0x080000, 0) + "!"},
    {"ReadBlock", Bytes("\x30\x00\x00\x08\x05", 5),
     [](sim::Vp1Drive& d) {
       // Five bytes are asked for, but the drive is read in words of two, so three words are
       // fetched and six bytes returned. Word 0201h gives the bytes 01 02.
       d.SetWord(0x080000, 0x0201);
       d.SetWord(0x080002, 0x0403);
       d.SetWord(0x080004, 0x0605);
     },
     {"\x30\x01", Bytes("\x30\x00\x01\x02\x03\x04\x05\x06", 8)},
     Telegram(0, 0x080000, 0) + "!" + Telegram(0, 0x080002, 0) + "!" + Telegram(0, 0x080004, 0) +
         "!"},
    {"ReadNothing", Bytes("\x30\x00\x00\x08\x00", 5), nullptr, {Bytes("\x30\x00", 2)}, ""},
    {"ReadMoreThanAReplyHolds", Bytes("\x30\x00\x00\x08\xFD", 5), nullptr, {"\x30\xFF"}, ""},
    {"WriteBlocks", Bytes("\x31\x00\x20\x00", 4) + kTenBytes,
     [](sim::Vp1Drive& d) { d.SetBlockSize(4); }, {"\x31\x01", Bytes("\x31\x00", 2)},
     Telegram(20, 0x2000, 0) + "!" + "!\x04" + kTenBytes.substr(0, 4) + "!\x04" +
         kTenBytes.substr(4, 4) + "!\x02" + kTenBytes.substr(8) + "\x99"},
    {"WriteBlocksCode32", Bytes("\x32\x00\x20\x00\x07\x08", 6), nullptr,
     {"\x32\x01", Bytes("\x32\x00", 2)}, Telegram(22, 0x2000, 0) + "!" + "!\x02\x07\x08\x99"},
    {"WriteNoBlocks", Bytes("\x31\x00\x20\x00", 4), nullptr, {"\x31\x01", Bytes("\x31\x00", 2)},
     Telegram(20, 0x2000, 0) + "!\x99"},
    {"BlockSizeZero", Bytes("\x31\x00\x20\x00\x07", 5), [](sim::Vp1Drive& d) { d.SetBlockSize(0); },
     {"\x31\x01", "\x31\xFF"}, Telegram(20, 0x2000, 0) + "!"},
    {"ShortRequest", Bytes("\x11\x00\x01\x00\xCD", 5), nullptr, {"\x11\xFF"}, ""},
    {"Identification", "\x01", nullptr,
     {Bytes("\x01\x00\x20\x03\x02\x02\xFF", 7) + Bytes(10, '\0') + "\x08VESK 1.0 GateWay"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Table, Vp1RequestTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Vp1DriverTest, TheIdentificationHasTheLayoutOfAVersionAnswer) {
  ASSERT_EQ(driver_.Send(0, "\x01"), prOK);
  ASSERT_TRUE(ReplyCount(1));
  // Code and status take 2 bytes, the layout 5, the words 8, the flash address 3 and the name 16,
  // which makes 34 with the name at 18.
  ASSERT_EQ(replies_[0].size(), 34u);
  EXPECT_EQ(replies_[0].substr(18), "VESK 1.0 GateWay");
}

TEST_F(Vp1DriverTest, ARequestLeftPendingIsGivenUpWithALineReset) {
  test::DebugCapture debug;
  drive_.SetWord(0x100, 0x1234);
  ASSERT_EQ(driver_.Send(0, "\x40"), prOK);  // not served: no reply
  Settle();
  EXPECT_TRUE(replies_.empty());
  ASSERT_EQ(driver_.Send(0, Bytes("\x10\x00\x01\x00", 4)), prOK);
  ASSERT_TRUE(ReplyCount(1));
  EXPECT_EQ(replies_[0], Bytes("\x10\x00\x34\x12", 4));
  // The request with code 40h never reached the line. The next request gives it up: 256 times "U"
  // go out first, then its own telegram.
  EXPECT_EQ(drive_.BytesRead(), Bytes(256, 'U') + Telegram(0, 0x100, 0) + "!");
  bool warned = false;
  for (const std::string& line : debug.Lines()) {
    warned |= line.find("***WARNING: Vp1Driver: protocol state error") != std::string::npos;
  }
  EXPECT_TRUE(warned);
}

TEST_F(Vp1DriverTest, ASilentDriveLeavesTheRequestPending) {
  drive_.SetSilent(true);
  ASSERT_EQ(driver_.Send(0, Bytes("\x12\x00\x01\x00\x01\x00", 6)), prOK);
  // Code 12h is answered busy at once, without waiting for the drive. The final reply stays away,
  // and in this time the driver makes none up itself.
  ASSERT_TRUE(ReplyCount(1));
  Settle();
  EXPECT_EQ(replies_, std::vector<Bytes>{"\x12\x01"});
}

TEST_F(Vp1DriverTest, ALineThatIsGoneGivesSendingFailed) {
  drive_.Hangup();
  EXPECT_EQ(driver_.Send(0, Bytes("\x10\x00\x01\x00", 4)), prSendFailed);
  EXPECT_EQ(driver_.Send(0, "\x01"), prOK);  // answered without the line
  ASSERT_TRUE(ReplyCount(1));
}

// A line that goes away fails every request until a drive is back on the mapped path, which the
// driver then opens again by itself.
TEST_F(Vp1DriverTest, ALineThatGoesIsOpenedAgainOnceItsPathIsBack) {
  test::TTempFolder folder;
  const std::string path = folder.Path("ttyCOM1");
  auto drive = std::make_unique<sim::Vp1Drive>(path);
  // The fixture has already opened the driver on its own drive, so it is closed before the
  // interval is shortened and the new path is used.
  driver_.Close();
  driver_.SetReopenInterval(10);
  OpenOn(path);
  const Bytes read_word("\x10\x00\x01\x00", 4);
  drive.reset();
  EXPECT_EQ(driver_.Send(0, read_word), prSendFailed);
  Settle();  // tries to open it again fail meanwhile
  drive = std::make_unique<sim::Vp1Drive>(path);
  drive->SetWord(0x100, 0x1234);
  // Sends keep failing until the driver has the line again, so the request is repeated until one
  // is accepted. Refused ones leave no reply, which is why exactly one is expected below.
  ASSERT_TRUE(test::PumpUntil(scheduler_, [&] { return driver_.Send(0, read_word) == prOK; }));
  ASSERT_TRUE(ReplyCount(1));
  EXPECT_EQ(replies_, std::vector<Bytes>{Bytes("\x10\x00\x34\x12", 4)});
}

}  // namespace
}  // namespace tav
