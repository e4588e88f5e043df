/*
 * Checks the conversions between telegram bytes, numbers and texts, and the comparison of firmware
 * names, with fixed inputs and mostly at their limits. StrToIP is the one expected to raise on bad
 * input; the other conversions cut, pad or skip what does not fit.
 */
#include "comm/server/protocol_values.h"

#include <gtest/gtest.h>

#include "runtime/exception.h"

namespace tav {
namespace {

using Bytes = std::string;

TEST(ProtocolValuesTest, IntegersAndByteStrings) {
  EXPECT_EQ(BytesToInt64LE("\x34\x12", 2), 0x1234);
  EXPECT_EQ(BytesToInt64LE("\x34\x12", 0), 0);
  EXPECT_EQ(BytesToInt64LE("\x34\x12", 1), 0x34);
  EXPECT_EQ(BytesToInt64LE("\x34\x12", 9), 0x1234);  // only the bytes that exist count
  EXPECT_EQ(BytesToInt64LE(Bytes(8, '\xFF'), 8), -1);
  EXPECT_EQ(Int64ToBytesLE(3, 0x1234), Bytes("\x34\x12\x00", 3));
  EXPECT_EQ(Int64ToBytesLE(0, 0x1234), "");
  // Past the eight bytes of the number its sign goes on: -2 is FE followed by FF up to the tenth
  // byte.
  EXPECT_EQ(Int64ToBytesLE(10, -2), Bytes("\xFE") + Bytes(9, '\xFF'));
  EXPECT_EQ(BytesToInt64LE(Int64ToBytesLE(8, INT64_MIN), 8), INT64_MIN);
}

TEST(ProtocolValuesTest, BinaryTexts) {
  // The first argument counts bytes, eight digits each, so the ninth bit of 0x1FF is cut off.
  EXPECT_EQ(Int64ToBinStr(1, 0x1FF), "11111111");
  EXPECT_EQ(Int64ToBinStr(2, 5), "0000000000000101");
  EXPECT_EQ(Int64ToBinStr(4, -1), std::string(32, '1'));
  EXPECT_EQ(Int64ToBinStr(0, 5), "");
  EXPECT_EQ(BinStrToInt64("101"), 5);
  EXPECT_EQ(BinStrToInt64("1x1"), 5);  // every other character counts as 0
  EXPECT_EQ(BinStrToInt64(""), 0);
  EXPECT_EQ(BinStrToInt64(Int64ToBinStr(8, INT64_MIN + 3)), INT64_MIN + 3);
}

TEST(ProtocolValuesTest, AddressTexts) {
  EXPECT_EQ(IPToStr(0xC0A8010A), "192.168.1.10");
  EXPECT_EQ(IPToStrPadded(0xC0A8010A), "192.168.001.010");
  EXPECT_EQ(StrToIP("192.168.1.10"), 0xC0A8010Au);
  EXPECT_EQ(StrToIP("255.255.255.255"), 0xFFFFFFFFu);
  EXPECT_EQ(PadLeft("7", 3, ' '), "  7");
  EXPECT_EQ(PadLeft("1234", 3, '0'), "1234");
  // The second argument holds the upper two bytes of the address and the first the lower four.
  EXPECT_EQ(MACAddrToStr(0x33445566, 0x1122), "11:22:33:44:55:66");
  EXPECT_EQ(MACAddrToStr(0x0000000A, 0), "00:00:00:00:00:0A");
  // An address of all zeros gives an empty text, not six pairs of zeros.
  EXPECT_EQ(MACAddrToStr(0, 0), "");
}

TEST(ProtocolValuesTest, StrToIPRefusesWhatIsNoAddress) {
  // An address is four numbers up to 255 with nothing around them, so a blank at either end is
  // refused too. The first part of the last text exceeds 32 bits and must not wrap round to a
  // number that would pass.
  for (const char* text : {"1.2.3.300", "1.2.3", "1.2.3.4.5", "1..3.4", "a.b.c.d", "1.2.3.-4",
                           " 1.2.3.4", "", "1.2.3.4 ", "99999999999.1.1.1"}) {
    try {
      StrToIP(text);
      ADD_FAILURE() << text;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "StrToIP: '" + std::string(text) + "' is not an IPv4 address");
    }
  }
}

TEST(ProtocolValuesTest, HexTextToBytes) {
  const struct {
    std::string text;
    Bytes bytes;
  } cases[] = {
      {"a5 3 0x1f", Bytes("\xA5\x03\x00\x1F", 4)},  // the X ends the run 0
      {"", ""},
      {"  zz  ", ""},
      {"123", "\x23"},  // the last two digits of a run
      {"ff,FE;0d", "\xFF\xFE\x0D"},
  };
  for (const auto& c : cases) EXPECT_EQ(HexTextToBytes(c.text), c.bytes) << c.text;

  // The result stops at 255 bytes although the text names 300.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "01 ";
  EXPECT_EQ(HexTextToBytes(many), Bytes(255, '\x01'));
}

// The first field and the major number must agree, while the minor number only decides older.
// Minor numbers compare as numbers: for a file S3 and a drive S10 the drive is not older, though
// as text "10" would sort before "3". In the last rows a file name with 7300 fits a drive name
// without it, but not the other way round.
TEST(ProtocolValuesTest, FirmwareCompatibility) {
  const struct {
    const char* file;
    const char* drive;
    bool compatible;
    bool older;
  } cases[] = {
      {"OS_K1_V2S3_X", "OS_K1_V2S3_X", true, false},
      {"OS_K1_V2S3", "OS_K9_V2S5", true, false},  // the second field is not compared
      {"OS_K1_V2S5", "OS_K1_V2S3", true, true},   // the drive's minor number is lower
      {"OS_K1_V2S3_A", "OS_K1_V2S10_B", true, false},
      {"OS_K1_V2S3", "OS_K1_V3S3", false, false},  // another major number
      {"OS_K1_V2S3", "MC_K1_V2S3", false, false},  // another family
      {"OS", "OS_K1_V2S3", false, false},
      {"OS_K1", "OS_K1_V2S3", false, false},
      {"OS_K1_V2S3", "OS_K1_VxS3", false, false},  // no version of the form V<n>S<n>
      {"ApplTr7300Kelvarina_A_V1S2", "ApplTrKelvarina_A_V1S1", true, true},
      {"ApplTr7300Morvanestad_A_V1S2", "ApTrMorvanestad_A_V1S2", true, false},
      {"ApplTrKelvarina_A_V1S2", "ApplTr7300Kelvarina_A_V1S2", false, false},
  };
  for (const auto& c : cases) {
    // Preset to the opposite of what is expected, so each row proves that the call sets it, even
    // when the answer is false.
    bool older = !c.older;
    EXPECT_EQ(IsFirmwareCompatible(c.file, c.drive, older), c.compatible) << c.file << c.drive;
    EXPECT_EQ(older, c.older) << c.file << " " << c.drive;
  }
}

}  // namespace
}  // namespace tav
