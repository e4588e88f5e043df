/*
 * Checks how the integer types from 8 to 48 bits convert between text, raw bytes and scaled
 * values. Case tables pair a variable's type, fields and display mode with a text and its bytes or
 * error message, first for storing and then for showing. Later tests set values on a variable and
 * follow them through raw text, units, a failed entry and the property list. Raw bytes are least
 * significant first throughout.
 */
#include "data/variables/types/integer_var_item.h"

#include <gtest/gtest.h>

#include "comm/server/protocol_values.h"
#include "tests/data/variables/variable_fixture.h"
#include "tests/support/hex_text.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::Hex;

// A variable of a type with its definition's fields: user-defined unless they name a UPID.
struct TVariableCase {
  const char* type;
  const char* fields;
  const char* mode;
};

// Builds the variable that a case describes. The cast to the integer class throws when a case
// names a type of another class.
class IntegerVarItemTest : public test::VariableFixture {
 protected:
  TIntVarItem& Add(const TVariableCase& variable) {
    const std::string fields = variable.fields;
    TVarItem& item = fields.find("/UPID") == std::string::npos ? AddUser(variable.type, fields)
                                                               : AddDevice(variable.type, fields);
    // Set once the variable has its definition, so the case's mode is the one in force during the
    // conversion.
    item.SetDisplayMode(variable.mode);
    return dynamic_cast<TIntVarItem&>(item);
  }
};

TEST_F(IntegerVarItemTest, TextsBecomeRawBytesOrRaiseTheirErrors) {
  // Text becomes raw as (value - Offset) / Scale: 12 gives (12 - 10) / 0.5 = 4. 12.75 gives 5.5, a
  // half that goes to the even 6.
  const char kScaled[] = "/Scale 0.5 /Offset 10.0";
  // One raw step is 0.001 mm here, so 12.5 mm is 12500 or 30D4h, stored as D4 30. The same step
  // limits SInt16 to 32767 steps, or 32.767 mm, which is why 40 mm is refused.
  const char kMillimetres[] = "/UPID 1234 /UUID 1";
  // Hexadecimal text is a bit pattern: SInt16 takes FFFF as -1 and 8000h as -32768, but refuses a
  // minus sign. The decimal and scaled modes read a number and hold it against the type's limits.
  // A unit may be left out, but one that is given must match the expected one.
  const struct {
    TVariableCase variable;
    // The 16-bit cases accept blanks and tabs around the text. SInt48 in HEX counts them in its
    // length check: 800000000000h has 13 characters and passes, while the same text behind a blank
    // has 14 and is refused.
    const char* text;
    const char* result;  // the bytes in hexadecimal, or the message
  } kCases[] = {
      {{"UInt16", "", "HEX"}, "1a2bh", "2B 1A"},
      {{"UInt16", "", "HEX"}, "1A2B", "2B 1A"},
      {{"UInt16", "", "HEX"}, " 1a2b ", "2B 1A"},
      {{"UInt16", "", "HEX"}, "$1A2B", "2B 1A"},
      {{"UInt16", "", "HEX"}, "\t1A2BH\t", "2B 1A"},
      {{"UInt16", "", "HEX"}, "10000h", "Value out of 16 bit integer range!"},
      {{"UInt16", "", "HEX"}, "", "Invalid Hexadecimal Value!"},
      {{"UInt16", "", "HEX"}, " \t", "Invalid Hexadecimal Value!"},
      {{"UInt16", "", "HEX"}, "12G", "'$12G' is not a valid integer value"},
      {{"UInt8", "", "HEX"}, "100", "Value out of 8 bit integer range!"},
      {{"UInt32", "", "HEX"}, "100000000", "Value out of 32 bit integer range!"},
      {{"SInt16", "", "HEX"}, "FFFF", "FF FF"},
      {{"SInt16", "", "HEX"}, "8000h", "00 80"},
      {{"SInt32", "", "HEX"}, "FFFFFFFF", "FF FF FF FF"},
      {{"SInt16", "", "DEC"}, "40000", "Value is too big! The maximum is 32767"},
      {{"SInt16", "", "DEC"}, "-40000", "Value is too small The minimum is -32768"},
      {{"SInt16", "", "HEX"}, "-1", "'$-1' is not a valid integer value"},
      {{"UInt32", "", "DEC"}, "4294967295", "FF FF FF FF"},
      {{"UInt8", "", "BIN"}, "00000101", "05"},
      {{"UInt8", "", "BIN"}, "100000000", "Value is too big! The maximum is 11111111"},
      {{"UInt16", "", "OCT"}, "1", "Unknown display mode 'OCT'"},
      {{"SInt32", kMillimetres, "SCALED"}, "12.5 mm", "D4 30 00 00"},
      {{"SInt32", kMillimetres, "SCALED"}, "12.5", "D4 30 00 00"},
      {{"SInt32", kMillimetres, "SCALED"}, " 12.5\tmm ", "D4 30 00 00"},
      {{"SInt32", kMillimetres, "SCALED"}, "-0.001mm", "FF FF FF FF"},
      {{"SInt32", kMillimetres, "SCALED"},
       "12.5 m",
       "Wrong Unit! Unit 'mm' expected, but 'm' found!"},
      {{"SInt16", kMillimetres, "SCALED"}, "40 mm", "Value is too big! The maximum is 32.767 mm"},
      {{"SInt16", "/UPID 1234 /UUID 9", "SCALED"}, "1", "Unit not found!"},
      {{"UInt8", kScaled, "SCALED"}, "12", "04"},
      {{"UInt8", kScaled, "SCALED"}, "12.25", "04"},  // 4.5: halves to even
      {{"UInt8", kScaled, "SCALED"}, "12.75", "06"},
      {{"UInt8", kScaled, "SCALED"}, "x", "'x' is not a valid floating point value"},
      {{"UInt8", "/Scale 0.0", "SCALED"}, "1", "Scale must not be 0!"},
      {{"UInt32", "", "SCALED"}, "1e30", "Value is too big! The maximum is 4294967295"},
      {{"SInt8", "", "SCALED"}, "-1e30", "Value is too small The minimum is -128"},
      {{"SInt48", "", "HEX"}, "800000000000h", "00 00 00 00 00 80"},
      {{"SInt48", "", "HEX"}, "FFFFFFFFFFFFh", "FF FF FF FF FF FF"},
      {{"SInt48", "", "HEX"}, "1000000000000", "Value to big for this data type"},
      {{"SInt48", "", "HEX"}, " 800000000000h", "Data length to big for this data type"},
      {{"SInt48", "", "BIN"},
       "1000000000000000000000000000000000000000000000001",
       "Data length to big for this data type"},
      {{"SInt48", "", "DEC"}, "-140737488355328", "00 00 00 00 00 80"},
      {{"SInt48", "", "DEC"},
       "140737488355328",
       "TSInt48VarItem.DefaultDispStrToInt: value too big"},
      {{"SInt48", "", "DEC"},
       "-140737488355329",
       "TSInt48VarItem.DefaultDispStrToInt: value too small"},
      {{"SInt48", "", "SCALED"}, "1e30", "TSInt48VarItem.DefaultDispStrToInt: value too big"},
      {{"UInt48", "", "DEC"}, "281474976710655", "FF FF FF FF FF FF"},
      {{"UInt48", "", "HEX"}, "1000000000000", "TUInt48VarItem.DefaultDispStrToInt: value too big"},
      {{"UInt48", "", "DEC"}, "-1", "TUInt48VarItem.DefaultDispStrToInt: value too small"},
  };
  for (const auto& c : kCases) {
    // A new variable for each case keeps the scaling and mode of one case from reaching the next.
    TIntVarItem& item = Add(c.variable);
    std::string result;
    const std::string message = test::MessageOf([&] { result = Hex(item.TextToData(c.text)); });
    // After an error result is still empty and the message is compared instead, so an unexpected
    // error shows its text in the failure.
    EXPECT_EQ(message == "(no error)" ? result : message, c.result)
        << c.variable.type << " " << c.variable.mode << " '" << c.text << "'";
  }
}

TEST_F(IntegerVarItemTest, RawBytesShowInTheDisplayMode) {
  // Showing is more lenient than storing: an unknown mode (OCT) or unit (/UUID 9) gives an empty
  // text where TextToData raises. Hexadecimal and binary texts are filled with zeros to the type's
  // width, so 0A 00 shows as 000Ah.
  const struct {
    TVariableCase variable;
    const char* data;  // the bytes in hexadecimal
    const char* text;
  } kCases[] = {
      {{"SInt8", "", "HEX"}, "FF", "FFh"},
      {{"SInt8", "", "DEC"}, "FF", "-1"},
      {{"SInt8", "", "BIN"}, "FF", "11111111"},
      {{"UInt8", "", "BIN"}, "05", "00000101"},
      {{"UInt8", "", "DEC"}, "FF", "255"},
      {{"SInt16", "", "HEX"}, "00 80", "8000h"},
      {{"UInt16", "", "HEX"}, "0A 00", "000Ah"},
      {{"SInt32", "", "DEC"}, "FF FF FF FF", "-1"},
      {{"UInt32", "", "DEC"}, "FF FF FF FF", "4294967295"},
      {{"UInt8", "/Scale 0.5 /Offset 10.0", "SCALED"}, "04", "12"},
      {{"UInt8", "/Scale 0.5 /Offset 10.0 /UnitStr 'V'", "SCALED"}, "05", "12.5 V"},
      {{"SInt32", "/UPID 1234 /UUID 1", "SCALED"}, "D4 30 00 00", "12.5 mm"},
      {{"SInt32", "/UPID 1234 /UUID 9", "SCALED"}, "D4 30 00 00", ""},
      {{"SInt48", "", "HEX"}, "00 00 00 00 00 80", "800000000000h"},
      {{"SInt48", "", "DEC"}, "00 00 00 00 00 80", "-140737488355328"},
      {{"UInt48", "", "DEC"}, "FF FF FF FF FF FF", "281474976710655"},
      {{"UInt16", "", "OCT"}, "01 00", ""},
  };
  for (const auto& c : kCases) {
    TIntVarItem& item = Add(c.variable);
    // The bytes are an argument, so the variable needs no value of its own for this conversion.
    EXPECT_EQ(item.DataToText(HexTextToBytes(c.data)), c.text)
        << c.variable.type << " " << c.variable.mode << " " << c.data;
  }
}

TEST_F(IntegerVarItemTest, TheFortyEightBitTypesReadTheirRange) {
  // The 48 bits are held in an int64_t, so the signed type has to carry its sign up from bit 47:
  // FE FF FF FF FF FF is -2 here, but 2^48 - 2 in the unsigned type below.
  auto& sint = dynamic_cast<TIntVarItem&>(AddUser("SInt48"));
  EXPECT_EQ(sint.GetMinRaw(), -(int64_t{1} << 47));
  EXPECT_EQ(sint.GetMaxRaw(), (int64_t{1} << 47) - 1);
  EXPECT_EQ(sint.DataToInt(HexTextToBytes("FE FF FF FF FF FF")), -2);
  auto& uint = dynamic_cast<TIntVarItem&>(AddUser("UInt48"));
  EXPECT_EQ(uint.GetMaxRaw(), (int64_t{1} << 48) - 1);
  EXPECT_EQ(uint.DataToInt(HexTextToBytes("FE FF FF FF FF FF")), (int64_t{1} << 48) - 2);
  EXPECT_EQ(uint.GetDataSize(), 6);
}

TEST_F(IntegerVarItemTest, TheRawTextShowsTheValidValue) {
  TIntVarItem& item = Add({"SInt16", "", "SCALED"});
  // Without a value the raw text is a row of dashes, while the value text is empty.
  EXPECT_EQ(item.GetRawText("HEX"), "---");
  EXPECT_EQ(item.GetValueText(), "");
  item.SetData(HexTextToBytes("FF FF"));
  EXPECT_EQ(item.GetRawText("HEX"), "FFFFh");
  EXPECT_EQ(item.GetRawText("DEC"), "-1");
  // GetRawText has no binary form, although DataToText has one.
  EXPECT_EQ(item.GetRawText("BIN"), "");
  EXPECT_EQ(item.GetValueText(), "-1");
}

TEST_F(IntegerVarItemTest, ScaledValuesFollowTheUnitSystem) {
  TIntVarItem& device = Add({"SInt32", "/UPID 1234 /UUID 1", "SCALED"});
  EXPECT_EQ(device.GetScaledValue(), 0.0);  // not valid
  device.SetValueText("12.5 mm");
  EXPECT_DOUBLE_EQ(device.GetScaledValue(), 12.5);
  // The SI value is in metres even while millimetres are shown: 12500 raw steps of 0.000001 m.
  EXPECT_DOUBLE_EQ(device.GetSIValue(), 0.0125);
  EXPECT_EQ(device.GetUnitText(), "mm");
  EXPECT_DOUBLE_EQ(device.GetScale(), 0.001);
  // No value is set after the switch. The unit is applied when the text is made, so the stored
  // 12500 now reads as metres.
  units_.SetUnitSystem(usSI);
  EXPECT_EQ(device.GetValueText(), "0.0125 m");

  TIntVarItem& user = Add({"UInt8", "/Scale 0.5 /Offset 10.0 /UnitStr 'V'", "SCALED"});
  user.SetValueText("12");
  EXPECT_DOUBLE_EQ(user.GetScaledValue(), 12.0);
  // UnitStr is a plain text with no factor to an SI unit, so the SI value equals the scaled one.
  EXPECT_DOUBLE_EQ(user.GetSIValue(), 12.0);
  EXPECT_EQ(user.GetUnitText(), "V");
}

TEST_F(IntegerVarItemTest, AFailedTextChangesNothing) {
  TIntVarItem& item = Add({"UInt16", "", "HEX"});
  // The mode is HEX, so this is 1234h; the 10000 that follows is 65536, one more than 16 bits can
  // hold.
  item.SetValueText("1234");
  EXPECT_EQ(test::MessageOf([&] { item.SetValueText("10000"); }),
            "Value out of 16 bit integer range!");
  // The conversion raises before anything is stored, so the earlier bytes and their validity both
  // remain.
  EXPECT_EQ(Hex(item.GetData()), "34 12");
  EXPECT_TRUE(item.IsValid());
}

TEST_F(IntegerVarItemTest, UserDefinedVariablesShowTheirScalingAsProperties) {
  TVarItem& user = AddUser("UInt8", "/Scale 0.5 /Offset 10.0 /UnitStr 'V'");
  TPropertyList& list = user.Properties();
  EXPECT_EQ(list.Title, "UInt8 Variable");
  // An ASSERT ends the test on a wrong count, before the indexes below could run past the list.
  ASSERT_EQ(list.GetPropertyCount(), 6);
  const char* const kNames[] = {"Name",  "Address (HEX)", "Offset",
                                "Scale", "UnitStr",       "DisplayMode"};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(list.GetProperty(i).Name(), kNames[i]);
  // The variable is passed to each property call, and the index is the position in kNames: 3 is
  // Scale, 4 UnitStr, 5 DisplayMode and 1 the address.
  list.GetProperty(3).SetValue(user, "0.25");
  EXPECT_EQ(list.GetProperty(3).GetValue(user), "0.25");
  list.GetProperty(4).SetValue(user, std::string(40, 'u'));
  // A longer unit is cut to 31 characters without an error.
  EXPECT_EQ(user.GetUnitText(), std::string(31, 'u'));
  EXPECT_EQ(list.GetProperty(5).ComboItems, "SCALED,DEC,HEX,BIN");
  list.GetProperty(5).SetValue(user, "DEC");
  EXPECT_EQ(user.DisplayMode(), "DEC");
  list.GetProperty(1).SetValue(user, "0020:1000");
  // The part before the colon is the upper half of the address: 20h * 10000h + 1000h.
  EXPECT_EQ(user.Address(), 0x201000u);

  TVarItem& device = AddDevice("SInt16", "/UPID 1234 /UUID 1");
  EXPECT_EQ(device.Properties().Title, "SInt16 Variable");
  // A device variable's first property cannot be edited, unlike the properties set above on the
  // user-defined one.
  EXPECT_TRUE(device.Properties().GetProperty(0).IsReadOnly());
}

}  // namespace
}  // namespace tav
