/*
 * Exercises radio directories, which hold the one number the drive knows, together with their
 * children, which hold a ChildValue each. A child has no state of its own: it is true when the
 * directory's current value equals its ChildValue, and setting it true makes that number the
 * directory's pending value. The choice becomes visible in the children only after the directory
 * is written or applied. Directories of 16 bits, 32 bits and the bit kind differ in their texts
 * and in how they treat children of another kind.
 */
#include "data/parameters/types/radio_parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/server/protocol_values.h"
#include "data/parameters/types/directory_parameter.h"
#include "device/model/model_item.h"
#include "tests/data/parameters/parameter_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

// No MinValue or MaxValue is given, as the integer records have them; a radio directory does
// without.
std::string RadioDirFields(int32_t upid, int32_t def = 0) {
  return "/UPID " + std::to_string(upid) +
         " /Level 1 /Caption 'Direction' /Permission 15 /AddrUsage 15 /UseVFlag '' /DefValue " +
         std::to_string(def);
}

// AddrUsage 0 gives a child no memory to read or write, so its DEVICE_UPID, 65536 plus the UPID,
// is not meant for the drive. The flags go into the SetVFlag list and may be empty.
std::string RadioChildFields(int32_t upid, int64_t value, const std::string& flags = "") {
  return "/UPID " + std::to_string(upid) + " /DEVICE_UPID " + std::to_string(0x10000 + upid) +
         " /Level 2 /Caption 'Choice " + std::to_string(upid) +
         "' /Permission 15 /AddrUsage 0 /UseVFlag '' /SetVFlag [A " + flags + "] /ChildValue " +
         std::to_string(value);
}

// Radio parameters on the drive simulator, whose parameter 1310 exists.
class RadioParametersTest : public test::ParameterFixture {
 protected:
  RadioParametersTest() { drive_.Memory().SetParameter(1310, HexTextToBytes("00 00")); }

  // Stored under UPID 1310, the parameter the constructor created in the simulator.
  TRadioDir16Parameter& Direction(int32_t def = 0) {
    return Add<TRadioDir16Parameter>(RadioDirFields(1310, def));
  }
};

TEST_F(RadioParametersTest, AChildAsksTheValueOfItsDirectory) {
  TRadioDir16Parameter& direction = Direction();
  auto& forward = Add<TRadioChildParameter>(RadioChildFields(1, 0), &direction);
  auto& backward = Add<TRadioChildParameter>(RadioChildFields(2, 1), &direction);
  // The child raises the same message as an unread directory, because the question is passed on to
  // it.
  EXPECT_EQ(test::MessageOf([&] { forward.GetBoolValue(); }), "Parameter not valid");
  EXPECT_FALSE(forward.IsValid());
  drive_.Memory().SetParameter(1310, HexTextToBytes("01 00"));
  // Only the directory is read; both children change their answers with it.
  ASSERT_TRUE(Read(direction));
  EXPECT_TRUE(backward.IsValid());
  EXPECT_FALSE(forward.GetBoolValue());
  EXPECT_TRUE(backward.GetBoolValue());
  EXPECT_EQ(backward.GetValueText(usSI, "HEX").Value, "0001h");
  // SCALED shows the caption of the child, while HEX shows the number in the directory's width.
  EXPECT_EQ(backward.GetValueText(usSI, "SCALED").Value, "Choice 2");
  EXPECT_EQ(direction.GetSelectedChild(), &backward);
}

TEST_F(RadioParametersTest, ATrueChildChoosesItsValueAndAFalseOneNothing) {
  TRadioDir16Parameter& direction = Direction(1);
  auto& forward = Add<TRadioChildParameter>(RadioChildFields(1, 0), &direction);
  auto& backward = Add<TRadioChildParameter>(RadioChildFields(2, 1), &direction);
  // Makes 1 both current and pending without a request, so the list of requests below contains the
  // write alone.
  direction.SetDefault(usSI);
  forward.SetBoolValue(true);
  EXPECT_EQ(direction.PendingValue(), 0);
  // False does not deselect anything, since the directory would have no other number to take;
  // another child must be set to true instead.
  backward.SetBoolValue(false);
  EXPECT_EQ(direction.PendingValue(), 0);
  backward.SetValueText("on", usSI, "DEC");
  EXPECT_EQ(direction.PendingValue(), 1);
  forward.SetValueText("off", usSI, "DEC");
  EXPECT_EQ(direction.PendingValue(), 1);
  forward.SetValueText("1", usSI, "DEC");
  ASSERT_TRUE(Write(direction));
  // 1E 05 is 1310, and 02 addresses ROM and RAM together, as AddrUsage 15 allows both.
  EXPECT_EQ(NewRequests(), std::vector<std::string>{HexTextToBytes("89 02 1E 05 00 00")});
  // The children follow the current value, so they change here, after the write, and not when
  // forward was set.
  EXPECT_TRUE(forward.GetBoolValue());
  EXPECT_FALSE(backward.GetBoolValue());
}

TEST_F(RadioParametersTest, OfTwoChildrenOfOneValueTheFirstIsChosen) {
  TRadioDir16Parameter& direction = Direction(4);
  auto& first = Add<TRadioChildParameter>(RadioChildFields(1, 4), &direction);
  Add<TDirectoryParameter>(
      "/UPID 3 /DEVICE_UPID 65539 /Level 2 /Caption 'Other' /Permission 15 /AddrUsage 0 "
      "/UseVFlag ''",
      &direction);
  auto& second = Add<TRadioChildParameter>(RadioChildFields(2, 4), &direction);
  // Its ChildValue of 4 would match, but a 16-bit directory does not count a 32-bit child as its
  // own.
  Add<TRadioChild32Parameter>(RadioChildFields(4, 4), &direction);
  direction.SetDefault(usSI);
  EXPECT_TRUE(first.GetBoolValue());
  EXPECT_TRUE(second.GetBoolValue());
  // Both children are true at once, so the order in which they were added decides.
  EXPECT_EQ(direction.GetSelectedChild(), &first);
  EXPECT_EQ(direction.GetDefaultChild(), &first);
  // The directory and the 32-bit child are passed over.
  EXPECT_EQ(direction.GetChildren(), (std::vector<TParameter*>{&first, &second}));
}

TEST_F(RadioParametersTest, TheBitDirectoryConvertsEveryTextAndTakesOnlyBitChildren) {
  auto& polarity = Add<TRadioDirBitParameter>(RadioDirFields(1320, 16));
  // An empty text is converted like any other and raises, instead of being ignored.
  EXPECT_EQ(test::MessageOf([&] { polarity.SetValueText("", usSI, "DEC"); }),
            "'' is not a valid integer value");
  auto& inverted = Add<TRadioChildBitParameter>(RadioChildFields(1, 0), &polarity);
  auto& high = Add<TRadioChildBitParameter>(RadioChildFields(2, 16), &polarity);
  polarity.SetDefault(usSI);
  // The bit kind shows 16 as 10h and 0 as 0h, without the padding to four digits of the 16-bit
  // kind.
  EXPECT_EQ(polarity.GetRawText("HEX"), "10h");
  EXPECT_EQ(polarity.GetSelectedChild(), &high);
  EXPECT_EQ(high.GetValueText(usSI, "HEX").Value, "10h");
  EXPECT_EQ(inverted.GetValueText(usSI, "HEX").Value, "");  // not the chosen one
  EXPECT_EQ(inverted.GetChildValueText("HEX"), "0h");

  // Adding the wrong kind of child succeeds; the error appears when the children are collected.
  // The 16-bit directory passes over such a child instead.
  Add<TRadioChildParameter>(RadioChildFields(3, 16), &polarity);
  EXPECT_EQ(test::MessageOf([&] { polarity.GetChildren(); }), "Invalid class typecast");
}

TEST_F(RadioParametersTest, TheWideDirectoryHoldsSignedNumbers) {
  drive_.Memory().SetParameter(1311, HexTextToBytes("FF FF FF FF"));
  auto& wide = Add<TRadioDir32Parameter>(RadioDirFields(1311));
  // FFFFFFFFh is kept as the signed number -1, as the directory keeps its own value; otherwise the
  // two would not compare equal.
  auto& minus_one = Add<TRadioChild32Parameter>(RadioChildFields(1, 0xFFFFFFFF), &wide);
  ASSERT_TRUE(Read(wide));
  EXPECT_EQ(wide.GetValueText(usSI, "DEC").Value, "-1");
  EXPECT_EQ(wide.GetRawText("HEX"), "FFFFFFFFh");
  EXPECT_EQ(wide.GetRawText("DEC"), "-1");
  EXPECT_EQ(wide.GetRawValue(), -1);
  EXPECT_TRUE(minus_one.GetBoolValue());
  EXPECT_EQ(minus_one.GetChildValue(), -1);
  // The leading $ makes the text hexadecimal even in DEC mode, so 18 is written as 12 00 00 00.
  wide.SetValueText("$12", usSI, "DEC");
  ASSERT_TRUE(Write(wide));
  // Four digits are the minimum here, and larger numbers take up to eight, as in FFFFFFFFh above.
  EXPECT_EQ(wide.GetRawText("HEX"), "0012h");
  EXPECT_EQ(NewRequests(), (std::vector<std::string>{HexTextToBytes("88 00 1F 05"),
                                                     HexTextToBytes("89 02 1F 05 12 00 00 00")}));
}

TEST_F(RadioParametersTest, AChildThatSetsFlagsMarksItsDirectoryOnline) {
  TRadioDir16Parameter& direction = Direction();
  auto& plain = Add<TRadioChildParameter>(RadioChildFields(1, 0), &direction);
  auto& advanced = Add<TRadioChildParameter>(RadioChildFields(2, 1, "'ShowAdv'"), &direction);
  EXPECT_FALSE(plain.TestFlag(pfSetsVFlags));
  EXPECT_TRUE(advanced.TestFlag(pfSetsVFlags));
  // Two conditions must meet before the directory is marked: the child sets flags and the tree is
  // loaded with true. These two calls miss one condition each.
  plain.TreeLoaded(true);
  advanced.TreeLoaded(false);
  EXPECT_FALSE(direction.TestFlag(pfSetsVFlags));
  advanced.TreeLoaded(true);
  EXPECT_TRUE(direction.TestFlag(pfSetsVFlags));

  // Value 1 makes the advanced child true; SetVFlags would leave the flag alone for a false one.
  direction.SetValue(1);
  direction.ApplyValue();
  advanced.SetVFlags();
  EXPECT_EQ(Service().Visibility().GetFlag("ShowAdv").Value, 1);
}

TEST_F(RadioParametersTest, AChildOutsideARadioDirectoryHasNoValue) {
  // Without a parent given, the node hangs below the root, which is no radio directory. IsValid
  // answers false there, while reading the value raises.
  auto& stray = Add<TRadioChildParameter>(RadioChildFields(1, 0));
  EXPECT_FALSE(stray.IsValid());
  EXPECT_EQ(test::MessageOf([&] { stray.GetBoolValue(); }), "Invalid class typecast");
}

TEST_F(RadioParametersTest, EachMemberNamesItsWidth) {
  const struct {
    const char* word;
    const char* type_text;
    const char* title;
  } cases[] = {
      {"RadioDir16", "UInt16", "UInt16 RadioDir Parameter"},
      {"RadioDir32", "UInt32", "UInt32 RadioDir Parameter"},
      {"RadioDirBit", "Bit", "Bit RadioDir Parameter"},
      {"RadioChild", "UInt16", "UInt16 RadioChild"},
      {"RadioChild32", "UInt32", "UInt32 RadioChild"},
      {"RadioChildBit", "Bit", "Bit RadioChild"},
  };
  int32_t upid = 1;
  for (const auto& c : cases) {
    // One record serves both kinds: directories need DefValue and children need ChildValue, and
    // the key of the other kind does no harm.
    TParameter& node = Add(c.word, RadioChildFields(upid++, 1) + " /DefValue 1");
    EXPECT_EQ(node.TypeName(), c.type_text);
    EXPECT_EQ(node.Properties().Title, c.title);
    // The cast gives nullptr for the three child types, so the image is checked for directories
    // only.
    if (auto* directory = dynamic_cast<TGenericRadioDirParameter*>(&node)) {
      EXPECT_EQ(directory->ModelItem().ImageIndex(), 23);
    }
  }
}

}  // namespace
}  // namespace tav
