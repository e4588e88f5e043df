/*
 * Checks a reader that takes a hex file record by record from a stream and reports the kind of
 * each. The first and last test also follow the address and byte count that the reader keeps
 * between calls, while a table of small files covers line ends and malformed records. A file is
 * complete only with an end record and its line end; running out of input earlier is a format
 * error.
 */
#include "tools/loader/hex_record_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tav {
namespace {

// The kinds a reader gives for a file until its first end or format error.
std::vector<THexRecordKind> KindsOf(const std::string& file) {
  std::istringstream input(file);
  THexRecordReader reader(input);
  std::vector<THexRecordKind> kinds;
  for (;;) {
    kinds.push_back(reader.Next());
    // Both kinds end the loop. Waiting for End alone would not finish on a broken file.
    if (kinds.back() == THexRecordKind::End || kinds.back() == THexRecordKind::FormatError) {
      return kinds;
    }
  }
}

constexpr auto kData = THexRecordKind::Data;
constexpr auto kExtended = THexRecordKind::ExtendedAddress;
constexpr auto kEnd = THexRecordKind::End;
constexpr auto kError = THexRecordKind::FormatError;

// Count 04, address 0010, type 00, four data bytes and a checksum that brings the sum of the bytes
// to zero modulo 256: 04 + 10 + 01 + 02 + 03 + 04 is 1Eh, and 100h - 1Eh is E2h.
const char kRecord[] = ":0400100001020304E2";  // 4 bytes at 0010h
const char kEndRecord[] = ":00000001FF";

TEST(HexRecordReaderTest, ReadsAnExtendedAddressThenItsDataAtTheFullAddress) {
  std::istringstream input(
      ":020000040001F9\r\n"
      ":10010000000102030405060708090A0B0C0D0E0F77\r\n" +
      std::string(kEndRecord) + "\r\n");
  THexRecordReader reader(input);
  EXPECT_EQ(reader.Next(), kExtended);
  ASSERT_EQ(reader.Next(), kData);
  // The extended address 0001h supplies the upper 16 bits: 10000h + 0100h.
  EXPECT_EQ(reader.Address(), 0x10100u);
  EXPECT_EQ(reader.Bytes(), std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 16));
  EXPECT_EQ(reader.Next(), kEnd);
  // The terms run from the line feed before a record to its own carriage return: 15 + 1 = 16, 1 +
  // 43 + 1 = 45 and 1 + 11 + 1 = 13.
  EXPECT_EQ(reader.BytesRead(), 16u + 45u + 13u);  // up to the end record's CR, not its LF
  EXPECT_EQ(reader.Next(), kEnd);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct FileCase {
  const char* name;
  std::string file;
  std::vector<THexRecordKind> kinds;
};

class HexRecordReaderFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(HexRecordReaderFileTest, GivesTheKindsInOrder) {
  EXPECT_EQ(KindsOf(GetParam().file), GetParam().kinds);
}

const std::string kR = kRecord;
const std::string kE = kEndRecord;

// One line feed may follow a carriage return, but a second line end makes an empty line, which is
// an error. The records with an unwanted type, a count of 8 or an address of one byte have correct
// checksums, so they are refused for that property and not for their sum.
INSTANTIATE_TEST_SUITE_P(
    Files, HexRecordReaderFileTest,
    testing::Values(
        FileCase{"CrLf", kR + "\r\n" + kR + "\r\n" + kE + "\r\n", {kData, kData, kEnd}},
        FileCase{"Lf", kR + "\n" + kR + "\n" + kE + "\n", {kData, kData, kEnd}},
        FileCase{"Cr", kR + "\r" + kR + "\r" + kE + "\r", {kData, kData, kEnd}},
        FileCase{"NothingReadAfterTheEnd", kE + "\r\ngarbage", {kEnd}},
        FileCase{"Empty", "", {kError}},
        FileCase{"CutAfterARecord", kR + "\r\n", {kData, kError}},
        FileCase{"CutInARecord", kR + "\r\n:0400", {kData, kError}},
        FileCase{"EndRecordWithoutLineEnd", kR + "\r\n" + kE, {kData, kError}},
        FileCase{"EmptyLine", kR + "\r\n\r\n" + kE + "\r\n", {kData, kError}},
        FileCase{"TwoLineFeeds", kR + "\n\n" + kE + "\n", {kData, kError}},
        FileCase{"LowerCaseDigits", ":0400100001020304e2\r\n" + kE + "\r\n", {kError}},
        FileCase{"SegmentAddressType", ":020000021000EC\r\n" + kE + "\r\n", {kError}},
        FileCase{"StartAddressType", ":0400000300003800C1\r\n" + kE + "\r\n", {kError}},
        FileCase{"WrongChecksum", ":0400100001020304E3\r\n" + kE + "\r\n", {kError}},
        FileCase{"CountBeyondItsDigits", ":0800100001020304DE\r\n" + kE + "\r\n", {kError}},
        FileCase{"CountShortOfItsDigits", ":020010000102030400\r\n" + kE + "\r\n", {kError}},
        FileCase{"OddDigits", ":0400100001020304E2F\r\n", {kError}},
        FileCase{"TooShort", ":00000001F\r\n", {kError}},
        FileCase{"NoColon", "0400100001020304E2\r\n", {kError}},
        FileCase{"ExtendedAddressOfOneByte", ":0100000400FB\r\n" + kE + "\r\n", {kError}}),
    [](const testing::TestParamInfo<FileCase>& param_info) { return std::string(param_info.param.name); });

// The count is one byte, so the longest record has 2 * (1 + 2 + 1 + 255 + 1) = 520 digits; 600 are
// more than any count allows.
TEST(HexRecordReaderTest, RefusesARecordLongerThanACountCanAsk) {
  EXPECT_EQ(KindsOf(":" + std::string(600, '0') + "\r\n"), std::vector<THexRecordKind>{kError});
}

// The same data record is read twice, first as 90000h + 10h and then, after an extended address of
// 0, as 10h. The calls to Next() alternate between an address record and a data record.
TEST(HexRecordReaderTest, ExtendedAddressHoldsUntilTheNextOne) {
  std::istringstream input(":020000040009F1\n" + kR + "\n:020000040000FA\n" + kR + "\n" + kE + "\n");
  THexRecordReader reader(input);
  reader.Next();
  reader.Next();
  EXPECT_EQ(reader.Address(), 0x90010u);
  reader.Next();
  reader.Next();
  EXPECT_EQ(reader.Address(), 0x10u);
}

}  // namespace
}  // namespace tav
