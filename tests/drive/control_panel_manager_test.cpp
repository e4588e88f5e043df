// The texts and byte layouts of motion commands that the control panel and the command table
// share, and the reader of the values a user types for them.
#include "drive/control_panel/control_panel_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "drive/control_panel/header_layout.h"
#include "drive/control_panel/motion_value_reader.h"
#include "runtime/exception.h"

namespace tav {
namespace {

// The main state is the word shifted right by 8 bits, so 0x0F34 is state 15 and its low byte 34h
// has no effect. A state without a name comes back as its decimal number. The shifted value is not
// cut to a byte: 0x15000 gives 0x150, which is 336.
TEST(ControlPanelManagerTest, StateNamesTakeTheMainStateOnly) {
  EXPECT_EQ(TControlPanelManager::GetStateName(0x0800), "Operation Enabled");
  EXPECT_EQ(TControlPanelManager::GetStateName(0x0F34), "Going To Position");
  EXPECT_EQ(TControlPanelManager::GetStateName(0x0000), "Not Ready to Switch On");
  EXPECT_EQ(TControlPanelManager::GetStateName(0x1400), "Special Mode");
  EXPECT_EQ(TControlPanelManager::GetStateName(0x0700), "7");
  EXPECT_EQ(TControlPanelManager::GetStateName(0x15000), "336");
}

// A value is cut to the digits of its type: 65536 is 10000h, of which a 16-bit type keeps 0000h.
// The unknown type 9 has no digits at all and leaves the bare "h".
TEST(ControlPanelManagerTest, HexTextsHaveTheWidthOfTheType) {
  EXPECT_EQ(TControlPanelManager::ValueToHexText(mpSInt32, -1), "FFFFFFFFh");
  EXPECT_EQ(TControlPanelManager::ValueToHexText(mpUInt16, 65536), "0000h");
  EXPECT_EQ(TControlPanelManager::ValueToHexText(mpSInt16, -1), "FFFFh");
  EXPECT_EQ(TControlPanelManager::ValueToHexText(mpUInt32, 0x215), "00000215h");
  EXPECT_EQ(TControlPanelManager::ValueToHexText(9, 1), "h");
}

// A leading $ marks hex. The same digits give -1 or 65535 for $FFFF, depending on whether the
// 16-bit type is signed. Text with a stray character throws rather than yielding the digits before
// it.
TEST(ControlPanelManagerTest, TypedTextsSignExtendTheSignedTypes) {
  EXPECT_EQ(TControlPanelManager::TextToTypedValue(mpSInt16, "$FFFF"), -1);
  EXPECT_EQ(TControlPanelManager::TextToTypedValue(mpUInt16, "$FFFF"), 65535);
  EXPECT_EQ(TControlPanelManager::TextToTypedValue(mpSInt32, "$80000000"), -2147483648LL);
  EXPECT_EQ(TControlPanelManager::TextToTypedValue(mpUInt32, "$80000000"), 2147483648LL);
  EXPECT_THROW(TControlPanelManager::TextToInt64("12a"), Exception);
}

// Byte offsets count from 2 here, so offset 2 is the first packed byte and offset 4 the third. The
// readers take positions counted from 1, so the value at offset 4 is read back at position 3.
TEST(ControlPanelManagerTest, ParameterBytesPackAndReadBackLittleEndian) {
  TMotionCmdPar word;
  word.ByteOffset = 2;
  word.ParType = mpSInt16;
  TMotionCmdPar count;
  count.ByteOffset = 4;
  count.ParType = mpUInt32;
  const std::string bytes = TControlPanelManager::PackParameterBytes({{&word, -2}, {&count, 1}}, 8);
  // The explicit length keeps the zero bytes; without it the literal would end at its first zero,
  // after three bytes.
  EXPECT_EQ(bytes, std::string("\xFE\xFF\x01\x00\x00\x00\x00\x00", 8));
  EXPECT_EQ(TControlPanelManager::ReadSInt16(bytes, 1), -2);
  EXPECT_EQ(TControlPanelManager::ReadUInt16(bytes, 1), 0xFFFE);
  EXPECT_EQ(TControlPanelManager::ReadUInt32(bytes, 3), 1);
  EXPECT_EQ(TControlPanelManager::ReadSInt32(std::string(4, '\xFF'), 1), -1);
  // Beyond the bytes a value is cut, and reads 0.
  EXPECT_EQ(TControlPanelManager::PackParameterBytes({{&word, 1}, {&count, -1}}, 4),
            std::string("\x01\x00\xFF\xFF", 4));
  // A 32-bit read at position 7 would need bytes 7 to 10 of 8, so it gives 0 rather than the two
  // bytes that are left. A position below 1 gives 0 as well.
  EXPECT_EQ(TControlPanelManager::ReadUInt32(bytes, 7), 0);
  EXPECT_EQ(TControlPanelManager::ReadUInt32(bytes, -3), 0);
}

// Format 7 puts the first number from bit 8 up, the second in bits 4 to 7 and the count in the low
// nibble: 2 and 1 make 0x0210, and 0x0215 still names that command with count 5. Format 8 moves
// the numbers to bits 24 and 16 and widens the count to a byte, so 1 and 1 with count 6 make
// 0x01010006. Other formats, such as 9, are refused.
TEST(ControlPanelManagerTest, HeaderLayoutsOfBothFormats) {
  THeaderLayout layout;
  ASSERT_TRUE(THeaderLayout::ForFormat(7, layout));
  EXPECT_EQ(layout.CommandBits(2, 1), 0x0210u);
  EXPECT_TRUE(layout.Names(0x0215, 2, 1));
  EXPECT_FALSE(layout.Names(0x0225, 2, 1));
  EXPECT_EQ(layout.CommandMask(), 0xFFF0u);
  ASSERT_TRUE(THeaderLayout::ForFormat(8, layout));
  EXPECT_EQ(layout.CommandBits(1, 1) | 6, 0x01010006u);
  EXPECT_EQ(layout.MasterOf(0x01020005), 1);
  EXPECT_EQ(layout.SubOf(0x01020005), 2);
  EXPECT_EQ(layout.CountMask(), 0xFFu);
  EXPECT_FALSE(THeaderLayout::ForFormat(9, layout));
}

// The reader's answer to an entry: the value, or the message it raises.
std::string Entered(int64_t (*read)(const std::string&, int32_t), const std::string& text,
                    int32_t type) {
  try {
    return std::to_string(read(text, type));
  } catch (const Exception& e) {
    return e.Message();
  }
}

// Hex entries are checked by width and then read by sign: FFFF fits 16 bits and becomes -1 for the
// signed type, while 1FFFF needs 17 bits and is refused. Decimal entries are checked against the
// numeric range, so 40000 fails for signed 16 bits, whose highest value is 32767. The decimal
// reader also takes hex after a $.
TEST(MotionValueReaderTest, DecimalAndHexEntriesAreCheckedByType) {
  const struct {
    bool hex;
    const char* text;
    int32_t type;
    const char* result;
  } cases[] = {
      {true, "  ffh", mpUInt16, "255"},
      {true, "FFFF", mpSInt16, "-1"},
      {true, "\t", mpUInt16, "Invalid in Hex Value!"},
      {true, "1FFFF", mpUInt16, "Value out of Range (16 bit unsigned integer range)!"},
      {true, "FFFFFFFFH", mpUInt32, "4294967295"},
      {false, "100000", mpUInt16, "Value out of Range (16 bit unsigned integer range)!"},
      {false, "-1", mpUInt32, "Value out of Range (32 bit unsigned integer range)!"},
      {false, "40000", mpSInt16, "Value out of Range (16 bit signed integer range)!"},
      {false, "2147483648", mpSInt32, "Value out of Range (32 bit signed integer range)!"},
      {false, "-2147483648", mpSInt32, "-2147483648"},
      {false, "$10", mpUInt32, "16"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Entered(c.hex ? TMotionValueReader::ReadHex : TMotionValueReader::ReadDec, c.text,
                      c.type),
              c.result)
        << c.text;
  }
}

// The entry is divided by the scale, so -40 with scale 4 gives -10. A scale of 0 raises a message
// instead of dividing.
TEST(MotionValueReaderTest, ScaledEntriesTakeTheUnitsCaptionAndScale) {
  const auto scaled = [](const std::string& text, int64_t scale) {
    try {
      // With a null third argument the expected unit is empty, so a bare number passes and "12 mm"
      // is refused.
      return std::to_string(TMotionValueReader::ReadScaled(text, mpSInt32, nullptr, scale));
    } catch (const Exception& e) {
      return e.Message();
    }
  };
  EXPECT_EQ(scaled(" 12", 1), "12");
  EXPECT_EQ(scaled("-40", 4), "-10");
  EXPECT_EQ(scaled("12 mm", 1), "Wrong Unit! Unit '' expected, but 'mm' found!");
  EXPECT_EQ(scaled("12", 0), "Scaled value not available: the scale is 0!");
}

}  // namespace
}  // namespace tav
