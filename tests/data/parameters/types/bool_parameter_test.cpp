/*
 * Checks a boolean parameter against the drive simulator: how words from the drive become true or
 * false, which bytes a write sends, and how texts are parsed and shown. Values come in by reading,
 * by text or by default. A text or SetBoolValue first changes the pending value, and Write then
 * sends it. Requests are compared byte for byte, with the parameter number low byte first, so 3274
 * (0x0CCA) appears as CA 0C.
 */
#include "data/parameters/types/bool_parameter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/server/protocol_values.h"
#include "tests/data/parameters/parameter_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

// Bool parameters on the drive simulator, whose parameter 3274 exists.
class BoolParameterTest : public test::ParameterFixture {
 protected:
  BoolParameterTest() { drive_.Memory().SetParameter(3274, HexTextToBytes("00 00")); }

  TBoolParameter& Node(int32_t def = 0) {
    return Add<TBoolParameter>(
        "/UPID 3274 /Level 1 /Caption 'Guest access' /Permission 95 /AddrUsage 15 "
        "/UseVFlag '' /SetVFlag [A] /DefValue " +
        std::to_string(def));
  }
};

// Both bytes count: 00 01 is the word 256, whose low byte is zero, and still reads as true.
TEST_F(BoolParameterTest, AnyWordButZeroReadsTrue) {
  const struct {
    const char* answer;
    bool value;
  } cases[] = {{"00 01", true}, {"01 00", true}, {"00 00", false}};
  TBoolParameter& node = Node();
  for (const auto& c : cases) {
    drive_.Memory().SetParameter(3274, HexTextToBytes(c.answer));
    ASSERT_TRUE(Read(node));
    EXPECT_EQ(node.GetBoolValue(), c.value) << c.answer;
  }
  EXPECT_EQ(NewRequests(), std::vector<std::string>(3, HexTextToBytes("88 00 CA 0C")));
}

TEST_F(BoolParameterTest, TrueIsWrittenAsOne) {
  TBoolParameter& node = Node();
  // The text is taken without regard to case, as the upper-case YES in the error below also shows.
  // It sets just the pending value; nothing is sent before Write.
  node.SetValueText("On", usSI, "HEX");
  EXPECT_TRUE(node.PendingValue());
  ASSERT_TRUE(Write(node));
  node.SetBoolValue(false);
  ASSERT_TRUE(Write(node));
  EXPECT_EQ(NewRequests(), (std::vector<std::string>{HexTextToBytes("89 02 CA 0C 01 00"),
                                                     HexTextToBytes("89 02 CA 0C 00 00")}));
  EXPECT_FALSE(node.GetBoolValue());
  EXPECT_EQ(test::MessageOf([&] { node.SetValueText("yes", usSI, "DEC"); }),
            "invalid boolean parameterYES");
}

TEST_F(BoolParameterTest, TheDefaultShowsAsWordOrDigit) {
  const struct {
    int32_t def;
    const char* scaled;
    const char* hex;
    const char* other;
  } cases[] = {{5, "True", "1h", "1"}, {0, "False", "0h", "0"}};
  for (const auto& c : cases) {
    // The UPID is derived from the default (6 and 1), which keeps the two nodes of the loop apart.
    TBoolParameter& node = Add<TBoolParameter>(
        "/UPID " + std::to_string(c.def + 1) +
        " /Level 1 /Caption 'B' /Permission 15 /AddrUsage 5 /UseVFlag '' /SetVFlag [A] "
        "/DefValue " +
        std::to_string(c.def));
    EXPECT_EQ(node.GetDefaultText(usSI, "SCALED").Value, c.scaled);
    // The default 5 shows as 1h and not 5h, because the number is reduced to true or false before
    // it is formatted.
    EXPECT_EQ(node.GetDefaultText(usSI, "HEX").Value, c.hex);
    EXPECT_EQ(node.GetDefaultText(usSI, "DEC").Value, c.other);
    EXPECT_EQ(node.GetDefaultText(usSI, "BIN").Value, c.other);
    node.SetDefault(usMetric);
    EXPECT_EQ(node.GetBoolValue(), c.def != 0);
  }
}

TEST_F(BoolParameterTest, TheRawTextNeedsAValue) {
  TBoolParameter& node = Node(1);
  // The node has a default of 1 but no value yet, and the default does not stand in for it until
  // SetDefault is called.
  EXPECT_EQ(test::MessageOf([&] { node.GetRawText("HEX"); }), "Parameter not valid");
  EXPECT_EQ(test::MessageOf([&] { node.GetBoolValue(); }), "Parameter not valid");
  node.SetDefault(usSI);
  EXPECT_EQ(node.GetRawText("HEX"), "1h");
  EXPECT_EQ(node.GetRawText("DEC"), "1");
  // The raw text knows digits for HEX and DEC but gives nothing for SCALED, while GetValueText
  // gives the word even for DEC.
  EXPECT_EQ(node.GetRawText("SCALED"), "");
  EXPECT_EQ(node.GetValueText(usSI, "DEC").Value, "True");
  EXPECT_EQ(node.Flags(), uint32_t{pfChanged | pfValid | pfHeld});
  // Setting the same value again must not raise pfChanged, so the flag is cleared first to make a
  // wrong change visible.
  node.ClearFlag(pfChanged);
  node.SetDefault(usSI);
  EXPECT_FALSE(node.TestFlag(pfChanged));
  EXPECT_TRUE(node.IsNumeric());
  EXPECT_TRUE(node.IsBoolType());
  EXPECT_EQ(node.TypeName(), "Bool");
  EXPECT_EQ(node.Properties().Title, "Bool Parameter");
}

}  // namespace
}  // namespace tav
