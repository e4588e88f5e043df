/*
 * Checks enumerations, which consist of a directory holding the value and children naming the
 * possible choices, in rows of 8, 16 and 32 bits. The directory finds its selected or default
 * child by comparing values, and a child takes its validity from the directory. Setting a value or
 * text changes the pending value, cut to the row's width; ApplyValue or a write to the drive
 * simulator makes it current.
 */
#include "data/parameters/types/enum_parameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comm/server/protocol_values.h"
#include "data/display/display_modes.h"
#include "data/parameters/types/integer_parameter.h"
#include "tests/data/parameters/parameter_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

// The more argument replaces the default field, so an empty text makes a directory without
// DefValue.
std::string EnumDirFields(int32_t upid, const std::string& more = "/DefValue 3") {
  return "/UPID " + std::to_string(upid) +
         " /Level 1 /Caption 'Mode' /Permission 15 /AddrUsage 15 /UseVFlag '' " + more;
}

std::string EnumChildFields(int32_t upid, int32_t value, const std::string& caption = "Choice") {
  return "/UPID " + std::to_string(upid) + " /DEVICE_UPID " + std::to_string(0x10000 + upid) +
         " /Level 2 /Caption '" + caption +
         "' /Permission 15 /AddrUsage 0 /UseVFlag '' /ChildValue " + std::to_string(value);
}

// Enumerations on the drive simulator, whose parameter 1300 exists.
class EnumParametersTest : public test::ParameterFixture {
 protected:
  EnumParametersTest() { drive_.Memory().SetParameter(1300, HexTextToBytes("00 00")); }

  TEnumDir16Parameter& Mode() { return Add<TEnumDir16Parameter>(EnumDirFields(1300)); }
};

TEST_F(EnumParametersTest, AnUnreadDirectoryHasOnlyItsDefault) {
  TEnumDir16Parameter& mode = Mode();
  // Each getter that depends on the current value raises the same error, while the default text is
  // available without any value.
  for (const auto& action : std::vector<std::function<void()>>{
           [&] { mode.GetValue(); }, [&] { mode.GetValueText(usSI, "DEC"); },
           [&] { mode.GetRawText("HEX"); }, [&] { mode.GetSelectedChild(); }}) {
    EXPECT_EQ(test::MessageOf(action), "Parameter not valid");
  }
  EXPECT_EQ(mode.GetDefaultText(usSI, "HEX").Value, "3");
  mode.SetDefault(usSI);
  EXPECT_EQ(mode.GetValue(), 3);
  EXPECT_EQ(mode.Flags(), uint32_t{pfChanged | pfValid | pfHeld});
}

TEST_F(EnumParametersTest, ATextSetsThePendingValueInTheWidth) {
  TEnumDir16Parameter& mode = Mode();
  const struct {
    const char* text;
    int64_t pending;
  } cases[] = {{"70000", 4464}, {"", 4464}, {"$10", 16}, {"0x1234", 0x1234}, {"-1", 65535}};
  // The cases share one node and build on each other. 70000 is cut to 70000 - 65536 = 4464, the
  // empty text then leaves that 4464 in place, and -1 wraps to 65535. Both $ and 0x mark
  // hexadecimal.
  for (const auto& c : cases) {
    mode.SetValueText(c.text, usSI, "SCALED");
    EXPECT_EQ(mode.PendingValue(), c.pending) << c.text;
  }
  EXPECT_EQ(test::MessageOf([&] { mode.SetValueText("on", usSI, "DEC"); }),
            "'on' is not a valid integer value");
  mode.SetValue(10);
  mode.ApplyValue();
  // The value text stays decimal even in HEX mode. The raw text follows the mode and pads to the
  // width: four digits for 16 bits, two for 8 bits below.
  EXPECT_EQ(mode.GetValueText(usSI, "HEX").Value, "10");
  EXPECT_EQ(mode.GetValueText(usSI, "HEX").Unit, "");
  EXPECT_EQ(mode.GetRawText("HEX"), "000Ah");
  EXPECT_EQ(mode.GetRawText("DEC"), "10");
  EXPECT_EQ(mode.GetRawText("BIN"), "");
  mode.SetValue(0x1234);
  mode.ApplyValue();
  EXPECT_EQ(mode.GetRawText("HEX"), "1234h");
  EXPECT_EQ(mode.GetRawValue(), 0x1234);

  auto& narrow = Add<TEnumDir8Parameter>(EnumDirFields(1301));
  // 300 does not fit in 8 bits and becomes 300 - 256 = 44, which is 2Ch.
  narrow.SetValueText("300", usSI, "DEC");
  narrow.ApplyValue();
  EXPECT_EQ(narrow.GetValue(), 44);
  EXPECT_EQ(narrow.GetRawText("HEX"), "2Ch");
}

TEST_F(EnumParametersTest, AChildNamesItsValueByItsCaption) {
  TEnumDir16Parameter& mode = Mode();
  auto& on = Add<TEnumChild16Parameter>(EnumChildFields(1, 5, "On"), &mode);
  EXPECT_EQ(on.GetChildValueText("SCALED"), "On");
  EXPECT_EQ(on.GetChildValueText("HEX"), "0005h");
  EXPECT_EQ(on.GetChildValueText("DEC"), "5");
  EXPECT_EQ(on.GetChildValue(), 5);
  DisplayModes.RawDataDispMode = "HEX";
  DisplayModes.UPIDDispMode = "DEC";
  // The child's properties reach up to its directory: 4 is its own value in the raw data mode, 5
  // the directory's caption and 3 the directory's UPID. Both display modes are set before the
  // texts are read.
  EXPECT_EQ(on.GetPropertyText(4), "0005h");
  EXPECT_EQ(on.GetPropertyText(5), "Mode");
  EXPECT_EQ(on.GetPropertyText(3), "1300");
  EXPECT_EQ(on.Properties().Title, "EnumChild16");
  EXPECT_EQ(on.TypeName(), "UInt16");

  // The child is valid as soon as the directory has a value, even though that value is 3 and the
  // child stands for 5.
  EXPECT_FALSE(on.IsValid());
  mode.SetDefault(usSI);
  EXPECT_TRUE(on.IsValid());
  on.SetDefault(usSI);  // nothing of its own
  EXPECT_EQ(test::MessageOf([&] { on.GetValueText(usSI, "DEC"); }),
            "TEnumChild16Parameter.GetValueText: operation not supported");
}

TEST_F(EnumParametersTest, TheChoicesAreTheChildrenOfTheDirectorysOwnRow) {
  TEnumDir16Parameter& mode = Mode();
  auto& off = Add<TEnumChild16Parameter>(EnumChildFields(1, 0, "Off"), &mode);
  auto& on = Add<TEnumChild16Parameter>(EnumChildFields(2, 1, "On"), &mode);
  auto& again = Add<TEnumChild16Parameter>(EnumChildFields(3, 1, "Also on"), &mode);
  EXPECT_EQ(mode.GetChildren(), (std::vector<TParameter*>{&off, &on, &again}));
  mode.SetValue(1);
  mode.ApplyValue();
  // Two children stand for 1, and the first in child order wins. A value without a child, such as
  // 7 or the default 3, gives null and no error.
  EXPECT_EQ(mode.GetSelectedChild(), &on);
  EXPECT_EQ(mode.GetDefaultChild(), nullptr);  // 3
  mode.SetValue(7);
  mode.ApplyValue();
  EXPECT_EQ(mode.GetSelectedChild(), nullptr);

  // A child of another row, or of another kind, is no enumeration child of this directory.
  auto& narrow = Add<TEnumDir16Parameter>(EnumDirFields(1310));
  Add<TEnumChild8Parameter>(EnumChildFields(4, 3), &narrow);
  narrow.SetDefault(usSI);
  // The directory is of the 16-bit row and its child of the 8-bit row. The cast fails although the
  // child's value 3 equals the directory's value.
  EXPECT_EQ(test::MessageOf([&] { narrow.GetSelectedChild(); }), "Invalid class typecast");
  auto& mixed = Add<TEnumDir16Parameter>(EnumDirFields(1320));
  Add<TEnumChild16Parameter>(EnumChildFields(5, 3), &mixed);
  Add<TUInt16Parameter>(
      "/UPID 6 /Level 2 /Caption 'X' /Permission 15 /AddrUsage 5 /UseVFlag '' /UUID 1 "
      "/DefValue 0 /MinValue 0 /MaxValue 9",
      &mixed);
  // The search meets child 5 with the default value 3 first and stops before the integer
  // parameter. GetChildren has to cast each child, so it fails on the same directory.
  EXPECT_EQ(mixed.GetDefaultChild()->UPID(), 5);
  EXPECT_EQ(test::MessageOf([&] { mixed.GetChildren(); }), "Invalid class typecast");
}

TEST_F(EnumParametersTest, TheDirectoryMovesItsWidthOnTheDrive) {
  drive_.Memory().SetParameter(1300, HexTextToBytes("34 12"));
  auto& wide = Add<TEnumDir32Parameter>(EnumDirFields(1300, ""));
  EXPECT_EQ(wide.DefValue(), 0);  // optional here
  ASSERT_TRUE(Read(wide));
  EXPECT_EQ(wide.GetValue(), 0x1234);
  // 0x12345 fits the 32-bit row, but the parameter holds two bytes on the drive. The write sends
  // 45 23, and the node then has 0x2345, the value that was really sent.
  wide.SetValueText("$12345", usSI, "DEC");
  ASSERT_TRUE(Write(wide));
  EXPECT_EQ(wide.GetValue(), 0x2345);

  drive_.Memory().SetParameter(1301, HexTextToBytes("FE"));
  auto& narrow = Add<TEnumDir8Parameter>(EnumDirFields(1301));
  ASSERT_TRUE(Read(narrow));
  // FE is read as unsigned 254 and not as -2. The following write sends that same value back, as
  // reading also set the pending one.
  EXPECT_EQ(narrow.GetValue(), 254);
  ASSERT_TRUE(Write(narrow));
  EXPECT_EQ(NewRequests(),
            (std::vector<std::string>{
                HexTextToBytes("88 00 14 05"), HexTextToBytes("89 02 14 05 45 23"),
                HexTextToBytes("88 00 15 05"), HexTextToBytes("89 02 15 05 FE")}));

  // The 16-bit directory requires DefValue and fails while being made, unlike the 32-bit one
  // above, which takes 0.
  EXPECT_EQ(test::MessageOf([&] { Add<TEnumDir16Parameter>(EnumDirFields(1302, "")); }),
            "TSLRecord.GetObjWithName: object with name 'DefValue' not found");
}

TEST_F(EnumParametersTest, EachMemberNamesItsWidth) {
  const struct {
    const char* word;
    const char* type_text;
    const char* title;
  } cases[] = {
      {"EnumDir8", "UInt8 Enumerator", "UInt8 Enumerator Parameter"},
      {"EnumDir16", "UInt16 Enumerator", "UInt16 Enumerator Parameter"},
      {"EnumDir32", "UInt32 Enumerator", "UInt32 Enumerator Parameter"},
      {"EnumChild8", "UInt8", "UInt8 EnumChild"},
      {"EnumChild16", "UInt16", "EnumChild16"},
      {"EnumChild32", "UInt32", "EnumChild32"},
  };
  int32_t upid = 1;
  for (const auto& c : cases) {
    // One field text serves directories and children alike: it carries both ChildValue and
    // DefValue, and a class ignores the one it does not use. The UPID counts up so that the nodes
    // do not collide.
    TParameter& node = Add(c.word, EnumChildFields(upid++, 1) + " /DefValue 1");
    EXPECT_EQ(node.TypeName(), c.type_text);
    EXPECT_EQ(node.Properties().Title, c.title);
  }
}

}  // namespace
}  // namespace tav
