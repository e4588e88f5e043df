/*
 * Checks how two 32-bit floating point types turn text into stored bytes and back, in scaled and
 * raw display modes. A test adds a variable through the fixture, sets its mode and compares the
 * bytes or the error message, which one helper merges into a single string. TavFloat has its own
 * word layout and range, while FloatIEEE754 holds a standard single to which scale and offset
 * apply.
 */
#include "data/variables/types/float_var_item.h"

#include <gtest/gtest.h>

#include "comm/server/protocol_values.h"
#include "tests/data/variables/variable_fixture.h"
#include "tests/support/hex_text.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::Hex;

// The word as four bytes, least significant first.
std::string WordBytes(uint32_t word) { return Int64ToBytesLE(4, word); }

class FloatVarItemTest : public test::VariableFixture {
 protected:
  TFloatVarItem& Add(const char* type, const char* mode, const std::string& fields = "") {
    TVarItem& item = AddUser(type, fields);
    item.SetDisplayMode(mode);
    // The cast is to a reference, so a type name that gives another class throws std::bad_cast
    // instead of yielding null.
    return dynamic_cast<TFloatVarItem&>(item);
  }
  // The bytes in hexadecimal, or the message.
  static std::string Stored(const TFloatVarItem& item, const std::string& text) {
    std::string result;
    const std::string message = test::MessageOf([&] { result = Hex(item.TextToData(text)); });
    // An error leaves result empty, so the message takes its place and both outcomes fit one
    // column of a case table.
    return message == "(no error)" ? result : message;
  }
};

TEST_F(FloatVarItemTest, TavFloatEntriesAreStoredAndShownBack) {
  TFloatVarItem& item = Add("TavFloat", "SCALED");
  // The sign is bit 31, the signed exponent bits 23 to 16, and the mantissa the low 16 bits, where
  // 8000h is worth 1. For 1000 the exponent is 9 and FA00h / 8000h = 1.953125, times 512. For 0.1
  // the exponent is -4 and the mantissa 52428.8 is cut to 52428 (CCCCh), so it reads back slightly
  // low.
  const struct {
    const char* entry;
    uint32_t word;
    const char* bytes;
    const char* shown;
  } kCases[] = {
      {"1.5", 0x0000C000, "00 C0 00 00", "1.5"},
      {"2", 0x00018000, "00 80 01 00", "2"},
      {"-3", 0x8001C000, "00 C0 01 80", "-3"},
      {"-0.5", 0x80FF8000, "00 80 FF 80", "-0.5"},
      {"1000", 0x0009FA00, "00 FA 09 00", "1000"},
      {"65535", 0x000FFFFF, "FF FF 0F 00", "65535"},
      {"0.1", 0x00FCCCCC, "CC CC FC 00", "0.0999984741210938"},
      {"0", 0x00000000, "00 00 00 00", "0.0"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Stored(item, c.entry), c.bytes) << c.entry;
    EXPECT_EQ(item.TextToData(c.entry), WordBytes(c.word)) << c.entry;
    EXPECT_EQ(item.DataToText(WordBytes(c.word)), c.shown) << c.entry;
  }
}

TEST_F(FloatVarItemTest, TavFloatWordsReadOnlyTheirDefinedBits) {
  TFloatVarItem& item = Add("TavFloat", "SCALED");
  EXPECT_EQ(item.DataToText(WordBytes(0xFFFF8000)), "-0.5");  // bits 30 to 24 not read
  EXPECT_EQ(item.DataToText(WordBytes(0x12340000)), "0.0");   // valid bit clear
  // The largest value: 65535 / 32768 times 2 to the power of 127.
  EXPECT_EQ(item.DataToText(WordBytes(0x007FFFFF)), "3.4027717462408E38");
}

TEST_F(FloatVarItemTest, TavFloatRefusesWhatHasNoWord) {
  const std::string kLongBinary(33, '1');
  // The range ends just below 2^128, about 3.403E38, and starts at 2^-128, about 2.94E-39. In HEX,
  // ten characters including the h are too long, while nine digits get as far as the range check.
  // A word with bit 31 set is refused as too small, as a negative decimal is.
  const struct {
    const char* mode;
    const char* entry;
    const char* result;
  } kCases[] = {
      {"SCALED", "4E38", "Value out of TavFloat range!"},
      {"SCALED", "1E-39", "Value out of TavFloat range!"},
      {"SCALED", "x", "'x' is not a valid floating point value"},
      {"HEX", "80FF8000h", "TTavFloat32VarItem.DefaultDispStrToInt: value too small"},
      {"HEX", "123456789h", "Data length to big for this data type"},
      {"HEX", "123456789", "TTavFloat32VarItem.DefaultDispStrToInt: value too big"},
      {"HEX", "0000C000h", "00 C0 00 00"},
      {"DEC", "-1", "TTavFloat32VarItem.DefaultDispStrToInt: value too small"},
      {"DEC", "49152", "00 C0 00 00"},
      {"BIN", kLongBinary.c_str(), "Data length to big for this data type"},
      {"BIN", "1100000000000000", "00 C0 00 00"},
      {"OCT", "1", "Unknown display mode 'OCT'"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Stored(Add("TavFloat", c.mode), c.entry), c.result) << c.mode << " " << c.entry;
  }
}

TEST_F(FloatVarItemTest, RawModesShowTheWord) {
  TFloatVarItem& item = Add("TavFloat", "DEC");
  // DataToText takes the word as signed, 2164228096 - 4294967296; GetRawText below shows it
  // unsigned.
  EXPECT_EQ(item.DataToText(WordBytes(0x80FF8000)), "-2130739200");
  item.SetDisplayMode("HEX");
  EXPECT_EQ(item.DataToText(WordBytes(0x80FF8000)), "80FF8000h");
  item.SetDisplayMode("BIN");
  EXPECT_EQ(item.DataToText(WordBytes(0x8000)), "00000000000000001000000000000000");
  // The conversions above worked on bytes passed in, so the variable itself still has no value.
  EXPECT_EQ(item.GetRawText("DEC"), "---");
  item.SetData(WordBytes(0x80FF8000));
  EXPECT_EQ(item.GetRawText("DEC"), "2164228096");
  EXPECT_EQ(item.GetRawText("HEX"), "80FF8000h");
  EXPECT_EQ(item.GetRawText("BIN"), "");
  EXPECT_DOUBLE_EQ(item.GetScaledValue(), -0.5);
  EXPECT_DOUBLE_EQ(item.GetSIValue(), -0.5);
}

TEST_F(FloatVarItemTest, IeeeSinglesAreScaledAndStoredLowByteFirst) {
  TFloatVarItem& plain = Add("FloatIEEE754", "SCALED");
  EXPECT_EQ(Stored(plain, "1.5"), "00 00 C0 3F");
  EXPECT_EQ(Stored(plain, "-2.25"), "00 00 10 C0");
  EXPECT_EQ(Stored(plain, "0.1"), "CD CC CC 3D");
  EXPECT_EQ(plain.DataToText(HexTextToBytes("CD CC CC 3D")), "0.100000001490116");
  EXPECT_EQ(Stored(plain, "1E39"), "Value out of IEEE 754 single range!");
  EXPECT_EQ(Stored(plain, "-1E39"), "Value out of IEEE 754 single range!");

  TFloatVarItem& scaled = Add("FloatIEEE754", "SCALED", "/Scale 2.0 /Offset 1.0 /UnitStr 'V'");
  // Storing undoes the scaling, (4 - 1) / 2 = 1.5, and showing applies it, 1.5 * 2 + 1 = 4.
  EXPECT_EQ(Stored(scaled, "4"), "00 00 C0 3F");
  scaled.SetValueText("4");
  EXPECT_EQ(scaled.GetValueText(), "4 V");
  EXPECT_DOUBLE_EQ(scaled.GetScaledValue(), 1.5);  // the single itself

  EXPECT_EQ(Stored(Add("FloatIEEE754", "SCALED", "/Scale 0.0"), "1"), "Scale must not be 0!");
  // Hexadecimal text is the bit pattern of the single, not a number to convert: C0100000h is
  // -2.25.
  EXPECT_EQ(Stored(Add("FloatIEEE754", "HEX"), "C0100000h"), "00 00 10 C0");
  EXPECT_EQ(Stored(Add("FloatIEEE754", "HEX"), ""), "Invalid Hexadecimal Value!");
  EXPECT_EQ(Stored(Add("FloatIEEE754", "HEX"), "1C0100000"), "00 00 10 C0");  // low 32 bits
  EXPECT_EQ(Stored(Add("FloatIEEE754", "DEC"), "-1"), "FF FF FF FF");
}

TEST_F(FloatVarItemTest, TheTypesCarryTheirTitles) {
  EXPECT_EQ(Add("TavFloat", "HEX").Properties().Title, "TavFloat Variable");
  EXPECT_EQ(Add("FloatIEEE754", "HEX").Properties().Title, "Float_IEEE_754 Variable");
  EXPECT_EQ(Add("FloatIEEE754", "HEX").GetDataSize(), 4);
}

}  // namespace
}  // namespace tav
