/*
 * Hands made-up CAN answers to the scan list, with no bus behind it, and checks which nodes it
 * lists, what line it reports for each and which request bytes it builds. A version answer comes
 * first and creates a node's entry; a name answer then fills that entry and tells whether all
 * listed nodes have given their names. Each test starts from an empty list.
 */
#include "app/scan/can_scan_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

// The answer repeats the two bytes of the version request and adds the version as its third. The
// explicit length 2 keeps the zero byte, at which a plain literal would end.
std::string VersionAnswer(uint8_t version) { return std::string("\x01\x00", 2) + char(version); }

std::vector<std::string> Keys(const TCANScanList& list) {
  std::vector<std::string> keys;
  for (int32_t i = 0; i < list.Count(); ++i) keys.push_back(TCANScanList::Key(list.At(i).MacID));
  return keys;
}

// Keys sort as text, not as numbers: 5 is padded to "05" and comes first, but "100" precedes "12"
// because '0' is less than '2'.
TEST(CANScanListTest, ListsTheAnsweringNodesInTheOrderOfTheirKeys) {
  TCANScanList list;
  for (const uint8_t node : {100, 5, 12}) {
    EXPECT_EQ(list.TakeVersionAnswer(node, VersionAnswer(0x20)),
              "Device with ID: " + std::to_string(node) + " found!");
  }
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"05", "100", "12"}));
}

// A refused answer still returns a line for the user, and one too short to hold a version gets the
// same line as an unknown version.
TEST(CANScanListTest, VersionAnswersOfUnknownVersionsOrTooShortAreNotListed) {
  const struct {
    const char* name;
    std::string answer;
    bool listed;
  } cases[] = {
      {"0x20", VersionAnswer(0x20), true},   {"0x31", VersionAnswer(0x31), true},
      {"0x42", VersionAnswer(0x42), true},   {"0x23", VersionAnswer(0x23), false},
      {"0x43", VersionAnswer(0x43), false},  {"0x50", VersionAnswer(0x50), false},
      {"two bytes", std::string("\x01\x00", 2), false}, {"empty", "", false},
  };
  for (const auto& c : cases) {
    TCANScanList list;
    const std::string line = list.TakeVersionAnswer(9, c.answer);
    EXPECT_EQ(list.Count(), c.listed ? 1 : 0) << c.name;
    EXPECT_EQ(line, c.listed ? "Device with ID: 9 found!"
                             : "Device with ID: 9: unknown protocol version!")
        << c.name;
  }
}

// Versions 0x21 and 0x30 share the read of parameter 1000, sent low byte first (0x03E8 as E8 03);
// 0x41 needs another request, and an unknown version gets an empty one.
TEST(CANScanListTest, NameRequestsFollowTheProtocolVersion) {
  EXPECT_EQ(TCANScanList::NameRequest(0x21), std::string("\x88\x00\xE8\x03", 4));
  EXPECT_EQ(TCANScanList::NameRequest(0x30), std::string("\x88\x00\xE8\x03", 4));
  EXPECT_EQ(TCANScanList::NameRequest(0x41), std::string("\x15\x00\x70\x70\x20", 5));
  EXPECT_EQ(TCANScanList::NameRequest(0x50), "");
  EXPECT_EQ(TCANScanList::VersionRequest(), std::string("\x01\x00", 2));
}

// Node 5 stands at index 0 and node 12 at index 1. The name of 12 is one of two, so the call
// returns false; the name of 5 makes two of two and returns true.
TEST(CANScanListTest, NamesEndAtTheirFirstZeroByteAndCountTowardsAllIn) {
  TCANScanList list;
  list.TakeVersionAnswer(5, VersionAnswer(0x20));
  list.TakeVersionAnswer(12, VersionAnswer(0x40));
  EXPECT_FALSE(list.TakeNameAnswer(12, std::string("\x15\x00Z-Axis\0\0pad", 13)));
  EXPECT_FALSE(list.TakeNameAnswer(99, "\x88\x00Stray"));  // not listed: does not count
  EXPECT_EQ(list.At(0).Name, "");
  EXPECT_EQ(list.At(1).Name, "Z-Axis");
  EXPECT_TRUE(list.TakeNameAnswer(5, std::string("\x88\x00X-Axis", 8)));
  // The reset affects the count alone: names already read stay, as the checks below show.
  list.ResetAnswerCount();
  EXPECT_FALSE(list.TakeNameAnswer(12, "\x15"));  // too short to name anything
  EXPECT_EQ(list.At(0).Name, "X-Axis");
  EXPECT_EQ(list.At(1).Name, "Z-Axis");
}

TEST(CANScanListTest, PasswordsAreForgottenOnRequest) {
  TCANScanList list;
  list.TakeVersionAnswer(5, VersionAnswer(0x20));
  list.At(0).Password = "secret";
  list.At(0).User = "USER";
  list.ClearPasswords();
  EXPECT_EQ(list.At(0).Password, "");
  EXPECT_EQ(list.At(0).User, "USER");
}

}  // namespace
}  // namespace tav
