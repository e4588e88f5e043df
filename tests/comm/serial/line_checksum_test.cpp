/*
 * Checks LineChecksum over the text "123456789" for several types and start values, and
 * FrameWithChecksum, which puts the 16-bit result, low byte first, ahead of the last byte.
 */
#include "comm/serial/line_checksum.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/hex_text.h"

namespace tav {
namespace {

TEST(LineChecksumTest, TheChecksumsOfTheDigitsOneToNineAreTheStandardCheckValues) {
  const struct {
    TLineChecksum type;
    uint16_t start;
    uint16_t check;
  } cases[] = {
      {lcAdd, 0, 0x01DD},      {lcCcittOld, 0, 0x2189}, {lcCcittOld, 0xFFFF, 0x6F91},
      {lcCcitt, 0, 0x31C3},    {lcCcitt, 0x1D0F, 0xE5CC}, {lcCcitt, 0xFFFF, 0x29B1},
      {lcAdd, 0xFFFF, 0x01DC},  // the carry beyond bit 15 is dropped
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineChecksum(c.type, c.start, "123456789"), c.check) << int{c.type} << " " << c.start;
  }
}

// With the bytes 01 02 03 only the 02 is added to the start value: 0x1D0F + 2 = 0x1D11, framed as
// 11 1D.
TEST(LineChecksumTest, TheChecksumGoesBeforeTheLastByteAndCoversNeitherEnd) {
  const struct {
    TLineChecksum type;
    std::string bytes;
    const char* frame;
    uint16_t checksum;
  } cases[] = {
      {lcAdd, std::string("\x07", 1), "0F 1D 07", 0x1D0F},  // the start value alone
      {lcAdd, std::string("\x01\x02", 2), "01 0F 1D 02", 0x1D0F},
      {lcAdd, std::string("\x01\x02\x03", 3), "01 02 11 1D 03", 0x1D11},
      {lcNone, std::string("\x01\x02\x03", 3), "01 02 03", 0},
  };
  for (const auto& c : cases) {
    // Preset to a value that no case expects, so the lcNone row proves that 0 is written.
    uint16_t checksum = 0xABCD;
    EXPECT_EQ(test::Hex(FrameWithChecksum(c.type, 0x1D0F, c.bytes, checksum)), c.frame);
    EXPECT_EQ(checksum, c.checksum);
  }
}

}  // namespace
}  // namespace tav
