/*
 * Checks the variable types whose values are names, texts or single bits: enumerations, strings
 * and booleans. Each kind is taken through storing a text, showing bytes and the raw text, with
 * its errors compared as messages. Enumerations get their children from a helper before use,
 * strings depend on MaxSize, and booleans on the bit number in their address. The last test
 * carries definitions from one variable to another.
 */
#include <gtest/gtest.h>

#include "comm/server/protocol_values.h"
#include "data/variables/types/bool_var_item.h"
#include "data/variables/types/enum_var_item.h"
#include "data/variables/types/string_var_item.h"
#include "tests/data/variables/variable_fixture.h"
#include "tests/support/hex_text.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::Hex;

// The bytes in hexadecimal, or the message.
std::string Stored(const TVarItem& item, const std::string& text) {
  std::string result;
  const std::string message = test::MessageOf([&] { result = Hex(item.TextToData(text)); });
  return message == "(no error)" ? result : message;
}

class NamedVarItemTest : public test::VariableFixture {
 protected:
  // An enumeration with Off (0) and On (1).
  TEnumDirVarItem& OffOn(const char* type, const char* mode) {
    // The variable is added first and given its children afterwards; the cast throws if the type
    // is not an enumeration.
    auto& item = dynamic_cast<TEnumDirVarItem&>(AddDevice(type, "/UPID 1234"));
    item.AddChild("Off", 0, 3);
    item.AddChild("On", 1, 3);
    item.SetDisplayMode(mode);
    return item;
  }
};

TEST_F(NamedVarItemTest, EnumerationsTakeTheNamesOfTheirChildren) {
  // SCALED compares the entry with the child names regardless of case. HEX and DEC read a number
  // that must be the value of a child, so 2 is refused although it fits. The range is checked
  // before the children, which gives 10000h the range error.
  const struct {
    const char* type;
    const char* mode;
    const char* entry;
    const char* result;
  } kCases[] = {
      {"EnumDir16", "SCALED", "on", "01 00"},
      {"EnumDir16", "SCALED", "ON", "01 00"},
      {"EnumDir16", "SCALED", "Off", "00 00"},
      {"EnumDir16", "SCALED", "maybe", "No Valid Child Found!"},
      {"EnumDir16", "HEX", "1", "01 00"},
      {"EnumDir16", "HEX", " 0001h ", "01 00"},
      {"EnumDir16", "HEX", "2", "No Valid Child Found!"},
      {"EnumDir16", "HEX", "", "Invalid Hexadecimal Value!"},
      {"EnumDir16", "HEX", "10000h", "Value out of 16 bit integer range!"},
      {"EnumDir16", "DEC", "001", "01 00"},
      {"EnumDir8", "HEX", "100h", "Value out of 8 bit integer range!"},
      {"EnumDir8", "HEX", "1", "01"},
      {"EnumDir8", "SCALED", "on", "01"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Stored(OffOn(c.type, c.mode), c.entry), c.result)
        << c.type << " " << c.mode << " '" << c.entry << "'";
  }
  // An enumeration without children has its own message, distinct from that for a name that
  // matches none.
  auto& bare = dynamic_cast<TEnumDirVarItem&>(AddDevice("EnumDir16", "/UPID 1235"));
  bare.SetDisplayMode("SCALED");
  EXPECT_EQ(Stored(bare, "on"), "No Child Found!");
}

TEST_F(NamedVarItemTest, EnumerationsShowTheirChildOrTheNumber) {
  TEnumDirVarItem& item = OffOn("EnumDir16", "SCALED");
  EXPECT_EQ(item.DataToText(HexTextToBytes("01 00")), "On");
  // No child has the value 5, so the decimal number is shown, although the same 5 could not be
  // entered.
  EXPECT_EQ(item.DataToText(HexTextToBytes("05 00")), "5");
  item.SetDisplayMode("HEX");
  EXPECT_EQ(item.DataToText(HexTextToBytes("05 00")), "0005h");
  item.SetDisplayMode("BIN");
  EXPECT_EQ(item.DataToText(HexTextToBytes("05 00")), "0000000000000101");
  // DataToText did not store its argument, so there is no raw text until SetData below.
  EXPECT_EQ(item.GetRawText("HEX"), "---");
  item.SetData(HexTextToBytes("01 00"));
  EXPECT_EQ(item.GetRawText("HEX"), "0001h");
  EXPECT_EQ(item.GetRawText("DEC"), "1");
  EXPECT_EQ(item.ChildText(item.Children()[1], "HEX"), "0001h");
  EXPECT_EQ(item.ChildText(item.Children()[1], "SCALED"), "On");
  // The width comes from the variable that is asked, not from the child's owner: the same child
  // gives 0001h above and 01h here.
  EXPECT_EQ(OffOn("EnumDir8", "HEX").ChildText(item.Children()[1], "HEX"), "01h");
  EXPECT_EQ(item.Properties().Title, "EnumDir16 Variable");
}

TEST_F(NamedVarItemTest, StringsAreCutAndPaddedToMaxSize) {
  TVarItem& item = AddUser("String", "/MaxSize 4");
  // Text is cut to MaxSize bytes or filled up with zeros, and those zeros do not appear when the
  // value is shown.
  EXPECT_EQ(Stored(item, "ABCDEF"), "41 42 43 44");
  EXPECT_EQ(Stored(item, "AB"), "41 42 00 00");
  item.SetValueText("AB");
  EXPECT_EQ(item.GetValueText(), "AB");
  // Unlike text, data is not cut: five bytes exceed MaxSize and raise, while the two bytes of XY
  // below are accepted.
  EXPECT_EQ(test::MessageOf([&] { item.SetData("ABCDE"); }), "internal error: data size error");
  item.SetData("XY");
  EXPECT_EQ(item.GetValueText(), "XY");
  EXPECT_EQ(item.GetDataSize(), 4);
  EXPECT_EQ(item.Properties().Title, "String Variable");
  EXPECT_EQ(item.Properties().GetProperty(2).Name(), "MaxSize");
  EXPECT_EQ(item.Properties().GetProperty(2).GetValue(item), "4");
  EXPECT_FALSE(item.Properties().GetProperty(2).IsReadOnly());
  // No definition is loaded here, so the size is the type's default of 8. Loading a definition
  // requires MaxSize, as the next check shows.
  EXPECT_EQ(UserDefined().AddVarItem("", "", vkUserDefined, -1, "String").GetDataSize(), 8);
  EXPECT_EQ(test::MessageOf([&] { AddUser("String"); }),
            "TSLDictionary error: no object named MaxSize");
  EXPECT_EQ(test::MessageOf([&] { AddUser("String", "/MaxSize 256"); }),
            "MaxSize 256 out of range (0 to 255)");
  TVarItem& device = AddDevice("String", "/UPID 1536 /MaxSize 4");
  EXPECT_TRUE(device.Properties().GetProperty(2).IsReadOnly());
}

TEST_F(NamedVarItemTest, BooleansAreTrueOnlyForTrue) {
  // No entry raises. Whatever is not "true" in some mix of upper and lower case is stored as
  // false, even 1.
  const struct {
    const char* entry;
    const char* bytes;
  } kCases[] = {{"true", "01 00"}, {"TRUE", "01 00"}, {"True", "01 00"},
                {"yes", "00 00"},  {"1", "00 00"},    {"", "00 00"}};
  for (const char* type : {"Bool", "Bool16"}) {
    TVarItem& item = AddDevice(type, "/UPID 1234");
    for (const auto& c : kCases) EXPECT_EQ(Stored(item, c.entry), c.bytes) << type << c.entry;
    EXPECT_EQ(item.DataToText(HexTextToBytes("01 00")), "TRUE");
    // These variables read bit 0, and 02 00 has just bit 1 set.
    EXPECT_EQ(item.DataToText(HexTextToBytes("02 00")), "FALSE");
  }
}

TEST_F(NamedVarItemTest, AUserBooleanReadsTheBitItWrites) {
  // The part after the point is the bit number, so TRUE is stored as 1 << 9 = 0200h, bytes 00 02.
  TVarItem& item = AddUser("Bool", "/Address '1000.9'");
  EXPECT_EQ(item.Bit(), 9);
  item.SetValueText("TRUE");
  EXPECT_EQ(Hex(item.GetData()), "00 02");
  EXPECT_EQ(item.GetValueText(), "TRUE");
  // The raw text shows the bit alone, not the word 0200h around it.
  EXPECT_EQ(item.GetRawText("HEX"), "1h");
  EXPECT_EQ(item.GetRawText("DEC"), "1");
  EXPECT_EQ(item.GetAddressText(), "1000.9");
  EXPECT_EQ(item.GetDefinition()->GetString("Address"), "1000.9");

  TVarItem& word = AddUser("Bool16", "/Address '0020:1000.3'");
  // FFF8h has bit 3 set and FFF0h has it clear, so the other set bits must not affect the result.
  word.SetData(HexTextToBytes("F8 FF"));
  EXPECT_EQ(word.GetValueText(), "TRUE");
  word.SetData(HexTextToBytes("F0 FF"));
  EXPECT_EQ(word.GetValueText(), "FALSE");
  EXPECT_EQ(word.GetAddressText(), "0020:1000.3");
  EXPECT_EQ(word.GetRawText("HEX"), "");
}

TEST_F(NamedVarItemTest, DefinitionsHoldTheirTypesKeys) {
  TVarItem& enumeration = AddUser("EnumDir16", "/Address '1000' /Caption 'Mode' /Permission 7");
  const auto definition = enumeration.GetDefinition();
  for (const char* key : {"VarType", "DisplayMode", "Caption", "AddrUsage", "Permission", "Data",
                          "Address"}) {
    EXPECT_TRUE(definition->Exists(key)) << key;
  }
  // An enumeration shows child names instead of scaled numbers, so its definition has no scaling
  // keys.
  EXPECT_FALSE(definition->Exists("Scale"));
  EXPECT_EQ(definition->GetString("Caption"), "Mode");

  TVarItem& text = AddDevice("String", "/UPID 1536 /MaxSize 4 /Caption 'Name'");
  const auto copy = text.GetDefinition();
  EXPECT_EQ(copy->GetInteger("MaxSize"), 4);
  EXPECT_EQ(copy->GetInteger("UPID"), 1536);
  TVarItem& loaded = AddDevice("String", "/UPID 1537 /MaxSize 8");
  // Loading replaces what the variable had: its size goes from 8 to 4, and its name comes from
  // Caption.
  loaded.LoadDefinition(*copy);
  EXPECT_EQ(loaded.GetDataSize(), 4);
  EXPECT_EQ(loaded.Name(), "Name");
}

}  // namespace
}  // namespace tav
