/*
 * Feeds the Ethernet scan list answers built byte by byte, in place of a network, and checks the
 * drives, statuses and lines it makes of them. Clear comes first and is given the addresses
 * already open in this program; TakeAnswer then turns each answer, together with its sender's
 * address, into an entry or drops it. An entry's status therefore depends on both the answer's
 * busy byte and the addresses given to Clear.
 */
#include "app/scan/eth_scan_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "comm/server/protocol_values.h"

namespace tav {
namespace {

// The first octet is in the highest byte: 7F is 127 and the last byte is 9.
constexpr uint32_t kDrive = 0x7F000009;  // 127.0.0.9

// An answer as a drive sends it: busy flag, version, group, the name padded to 32 bytes and the
// MAC bytes, cut or padded to the length.
std::string Answer(char busy, char version, uint16_t group, const std::string& name,
                   const std::string& mac, size_t length) {
  // Five header bytes and 32 of name put the MAC at offset 37, so a full answer has 37 + 6 = 43
  // bytes. The group goes low byte first: 300 is 0x012C, sent as 2C 01.
  std::string answer{'\x05', busy, version, static_cast<char>(group & 0xFF),
                     static_cast<char>(group >> 8)};
  std::string padded = name;
  padded.resize(32, '\0');
  answer += padded + mac;
  answer.resize(length, '\0');
  return answer;
}

// Lowest byte first, so these six bytes stand for 0x010203040506, shown as 01:02:03:04:05:06.
const std::string kMAC("\x06\x05\x04\x03\x02\x01", 6);

// The last byte tells the two requests apart: 0 scans and 1 blinks.
TEST(ETHScanListTest, ScanRequestsNameTheGroupLowByteFirst) {
  EXPECT_EQ(TETHScanList::ScanRequest(300), std::string("\x05\x2C\x01\x00", 4));
  EXPECT_EQ(TETHScanList::ScanRequest(TETHScanList::kAllGroups), std::string("\x05\xFF\xFF\x00", 4));
  EXPECT_EQ(TETHScanList::BlinkRequest(), std::string("\x05\xFF\xFF\x01", 4));
}

TEST(ETHScanListTest, AnAnswerListsTheDriveWithItsGroupNameAndMAC) {
  TETHScanList list;
  list.Clear({});
  EXPECT_EQ(list.TakeAnswer(Answer('\0', '1', 300, "X-Axis", kMAC, 43), kDrive),
            "Device with IP: 127.0.0.9 found!");
  ASSERT_EQ(list.Count(), 1);
  const TETHDeviceInfo& drive = list.At(0);
  EXPECT_EQ(drive.IPAddress, kDrive);
  EXPECT_EQ(drive.Group, 300);
  EXPECT_EQ(drive.Name, "X-Axis");
  EXPECT_EQ(drive.ProtocolVersion, '1');
  EXPECT_EQ(drive.Status, TETHDeviceInfo::esFree);
  // The 48-bit address is split into its low 32 bits, 0x03040506, and its high 16 bits, 0x0102.
  EXPECT_EQ(MACAddrToStr(static_cast<uint32_t>(drive.MACAddress),
                         static_cast<uint16_t>(drive.MACAddress >> 32)),
            "01:02:03:04:05:06");
}

// The shortest answer taken has 37 bytes, header and name. At 40 bytes three of the six MAC bytes
// are there, and the address is left 0 rather than half filled. An answer that is too short gives
// no line at all, while an unknown version gives a line but no entry.
TEST(ETHScanListTest, AnswersAreTakenOrDroppedByTheirBytes) {
  const struct {
    const char* name;
    std::string answer;
    std::optional<std::string> line;
    int listed;
    uint64_t mac;
  } cases[] = {
      {"43 bytes", Answer('\0', '0', 1, "A", kMAC, 43), "Device with IP: 127.0.0.9 found!", 1,
       0x010203040506},
      {"40 bytes: no MAC", Answer('\0', '0', 1, "A", kMAC, 40),
       "Device with IP: 127.0.0.9 found!", 1, 0},
      {"37 bytes", Answer('\0', '0', 1, "A", "", 37), "Device with IP: 127.0.0.9 found!", 1, 0},
      {"36 bytes", Answer('\0', '0', 1, "A", "", 36), std::nullopt, 0, 0},
      {"empty", "", std::nullopt, 0, 0},
      {"version 2", Answer('\0', '2', 1, "A", kMAC, 43),
       "Device with IP: 127.0.0.9: unknown protocol version!", 0, 0},
  };
  for (const auto& c : cases) {
    TETHScanList list;
    list.Clear({});
    EXPECT_EQ(list.TakeAnswer(c.answer, kDrive), c.line) << c.name;
    ASSERT_EQ(list.Count(), c.listed) << c.name;
    if (c.listed) {
      EXPECT_EQ(list.At(0).MACAddress, c.mac) << c.name;
    }
  }
}

// Addresses sort as numbers, so .9, .10, .11 and .100 follow each other although they arrive in
// another order. The drive at .11 answers as not busy; its status comes from the address given to
// Clear.
TEST(ETHScanListTest, BusyAndOpenHereDrivesHaveTheirStatusAndTheListKeepsAddressOrder) {
  TETHScanList list;
  list.Clear({0x7F00000B});
  list.TakeAnswer(Answer('\0', '0', 0, "C", kMAC, 43), 0x7F00000B);  // open here
  list.TakeAnswer(Answer('\xB3', '0', 0, "B", kMAC, 43), 0x7F00000A);
  list.TakeAnswer(Answer('\0', '0', 0, "A", kMAC, 43), 0x7F000009);
  list.TakeAnswer(Answer('\xB3', '0', 0, "Z", kMAC, 43), 0x7F000064);  // .100 after .011
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.At(0).Status, TETHDeviceInfo::esFree);
  EXPECT_EQ(list.At(1).Status, TETHDeviceInfo::esBusy);
  EXPECT_EQ(list.At(2).Status, TETHDeviceInfo::esOpenHere);
  EXPECT_EQ(list.At(3).Name, "Z");
  EXPECT_THROW(list.At(4), std::out_of_range);
  list.At(0).Password = "pw";
  list.ClearPasswords();
  EXPECT_EQ(list.At(0).Password, "");
}

// The length 9 keeps the zero and the "junk" behind it in the string, so the name has to be cut at
// the first zero; trimming the padding from the end would not do.
TEST(ETHScanListTest, ANameEndsAtItsFirstZeroByte) {
  TETHScanList list;
  list.Clear({});
  list.TakeAnswer(Answer('\0', '0', 0, std::string("Axis\0junk", 9), kMAC, 43), kDrive);
  EXPECT_EQ(list.At(0).Name, "Axis");
}

}  // namespace
}  // namespace tav
