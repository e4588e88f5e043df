/*
 * Checks how integer parameters turn raw numbers into texts and back, and which inputs they
 * refuse. A value passes through two stages: a setter checks it and stores it as pending, then
 * ApplyValue makes it current and marks the node valid. Most readers raise until that has
 * happened. The record helpers build nodes of unit 1, where a raw step is 0.001 mm, with either
 * the speed limits or limits as wide as the type. The last tests cover units that do not exist,
 * additional functions, and the width and title of the six types.
 */
#include "data/parameters/types/integer_parameter.h"

#include <gtest/gtest.h>

#include <string>

#include "data/display/display_modes.h"
#include "tests/data/parameters/parameter_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

// An integer record of unit 1 with the limits and default given, readable and writable in ROM
// and RAM.
std::string IntegerFields(int32_t upid, const std::string& limits, const std::string& more = "") {
  return "/UPID " + std::to_string(upid) +
         " /Level 1 /Caption 'Max speed' /Permission 15 /AddrUsage 15 /UseVFlag '' /UUID 1 " +
         limits + " " + more;
}

const char kSpeedLimits[] = "/DefValue 12500 /MinValue 10 /MaxValue 60000";

// Limits as wide as the type of the word.
std::string FullRange(const std::string& type_word) {
  // With these limits the limit check cannot refuse a value that fits the type, so a refusal in a
  // test comes from the conversion or the type range.
  const struct {
    const char* word;
    const char* limits;
  } ranges[] = {
      {"UInt8", "/MinValue 0 /MaxValue 255"},
      {"SInt8", "/MinValue -128 /MaxValue 127"},
      {"UInt16", "/MinValue 0 /MaxValue 65535"},
      {"SInt16", "/MinValue -32768 /MaxValue 32767"},
      {"UInt32", "/MinValue 0 /MaxValue 4294967295"},
      {"SInt32", "/MinValue -2147483648 /MaxValue 2147483647"},
  };
  for (const auto& range : ranges) {
    if (type_word == range.word) return std::string("/DefValue 0 ") + range.limits;
  }
  // A word outside the table yields no keys at all, so the record would have neither default nor
  // limits.
  return "";
}

class IntegerParameterTest : public test::ParameterFixture {
 protected:
  // Adds a new node under UPID 1234 at each call, so a test calls it once and keeps the reference.
  TUInt16Parameter& Speed() { return Add<TUInt16Parameter>(IntegerFields(1234, kSpeedLimits)); }

  // The node's value, made current.
  template <class TNode>
  TNode& Holding(TNode& node, int64_t raw) {
    // The setter checks the limits and raises before anything is applied, so raw must lie within
    // the node's range.
    node.SetRawValue(usSI, raw);
    node.ApplyValue();
    return node;
  }
};

TEST_F(IntegerParameterTest, TheValueShowsInEveryDisplayMode) {
  TUInt16Parameter& node = Holding(Speed(), 12500);
  // Raw 12500 is 30D4h, and BIN pads it to the 16 digits of the type. Mode words are
  // case-sensitive: "hex" is as unknown as "ABC", and both give an empty text instead of an error.
  const struct {
    const char* mode;
    const char* value;
    const char* unit;
  } cases[] = {
      {"SCALED", "12.5", "mm"},        {"HEX", "30D4h", ""}, {"DEC", "12500", ""},
      {"BIN", "0011000011010100", ""}, {"ABC", "", ""},      {"hex", "", ""},
  };
  for (const auto& c : cases) {
    const TParameterValueText text = node.GetValueText(usMetric, c.mode);
    EXPECT_EQ(text.Value, c.value) << c.mode;
    EXPECT_EQ(text.Unit, c.unit) << c.mode;
  }
  EXPECT_EQ(node.GetRawText("HEX"), "30D4h");
  EXPECT_EQ(node.GetRawText("DEC"), "12500");
  // GetRawText knows HEX and DEC here but not BIN, although GetValueText does.
  EXPECT_EQ(node.GetRawText("BIN"), "");
  EXPECT_EQ(node.GetRawValue(), 12500);
  EXPECT_DOUBLE_EQ(node.GetScaledValue(usMetric), 12.5);
  // Two scalings follow each other: 12500 raw is 12.5 mm, and the unit's scale of 0.001 turns that
  // into 0.0125.
  EXPECT_DOUBLE_EQ(node.GetSIValue(), 0.0125);
  EXPECT_EQ(node.GetUnit(usMetric).Caption, "mm");
  EXPECT_EQ(node.GetUnit(usMetric).Scale, 0.001);
  // No English unit applies to this node, so SCALED falls back to the raw number without a unit.
  EXPECT_EQ(node.GetValueText(usEnglish, "SCALED").Value, "12500");
  EXPECT_EQ(node.GetValueText(usEnglish, "SCALED").Unit, "");
}

TEST_F(IntegerParameterTest, AnUnreadValueIsNotValid) {
  TUInt16Parameter& node = Speed();
  EXPECT_FALSE(node.IsValid());
  // Limits and the scaled default raise too, although they come from the record and not from the
  // drive. Even the unknown mode "ABC" raises here, so validity is checked before the mode.
  for (const auto& read : std::initializer_list<std::function<void()>>{
           [&] { node.GetValueText(usMetric, "DEC"); },
           [&] { node.GetValueText(usMetric, "ABC"); },
           [&] { node.GetRawText("HEX"); },
           [&] { node.GetRawValue(); },
           [&] { node.GetScaledValue(usMetric); },
           [&] { node.GetSIValue(); },
           [&] { node.GetScaledDefault(usMetric); },
           [&] { node.GetScaledMin(usMetric); },
           [&] { node.GetScaledMax(usMetric); },
           [&] { node.GetRawMin(); },
           [&] { node.GetRawMax(); },
       }) {
    EXPECT_EQ(test::MessageOf(read), "Parameter not valid");
  }
  // The raw default and its text are the exceptions: they can be read before the node has a value.
  EXPECT_EQ(node.GetRawDefault(), 12500);
  EXPECT_EQ(node.GetDefaultText(usMetric, "SCALED").Value, "12.5");
  // Once any value is current, the same limit getters answer.
  Holding(node, 10);
  EXPECT_EQ(node.GetRawMin(), 10);
  EXPECT_EQ(node.GetRawMax(), 60000);
  EXPECT_DOUBLE_EQ(node.GetScaledMax(usMetric), 60.0);
}

TEST_F(IntegerParameterTest, TextsSetThePendingValueOrRaise) {
  // The type range is tested before the limits: 70000 breaks both for UInt16 but reports the type.
  // Signed types take DEC and HEX texts as bit patterns of their width, so 40000 becomes 40000 -
  // 65536 = -25536 and $FF becomes -1 in SInt8. BIN and SCALED do not wrap: sixteen digits ending
  // in 01 are 65533, and -40.0 mm is -40000, both outside SInt16. In BIN a character other than 1
  // counts as 0, and the unknown mode "ABC" reads the text as a raw number.
  const struct {
    const char* type;
    const char* text;
    const char* mode;
    int64_t pending;    // when no message
    const char* error;  // nullptr when the text is taken
  } cases[] = {
      {"UInt16", "5", "DEC", 0, "Value is too small. The minimum is 0.01 mm"},
      {"UInt16", "60001", "DEC", 0, "Value is too big. The maximum is 60 mm"},
      {"UInt16", "70000", "DEC", 0, "Value out of range of UInt16 type!"},
      {"UInt16", "-1", "DEC", 0, "Value out of range of UInt16 type!"},
      {"UInt16", "$3E8", "HEX", 1000, nullptr},
      {"UInt16", "0x3E8", "HEX", 1000, nullptr},
      {"UInt16", "x3E8", "HEX", 1000, nullptr},
      {"UInt16", " 1000", "DEC", 1000, nullptr},
      {"UInt16", "0.5", "SCALED", 500, nullptr},
      {"UInt16", "1111101000", "BIN", 1000, nullptr},
      {"UInt16", "11111x1000", "BIN", 1000, nullptr},
      {"UInt16", "12a", "DEC", 0, "'12a' is not a valid integer value"},
      {"UInt16", "1,5", "SCALED", 0, "'1,5' is not a valid floating point value"},
      {"UInt16", "5", "ABC", 0, "Value is too small. The minimum is 0.01 mm"},
      {"SInt16", "40000", "DEC", -25536, nullptr},
      {"SInt16", "$FFFF", "HEX", -1, nullptr},
      {"SInt16", "1111111111111101", "BIN", 0, "Value out of range of SInt16 type!"},
      {"SInt16", "-40.0", "SCALED", 0, "Value out of range of SInt16 type!"},
      {"SInt8", "$FF", "HEX", -1, nullptr},
      {"SInt8", "200", "DEC", -56, nullptr},
      {"UInt8", "256", "DEC", 0, "Value out of range of UInt8 type!"},
      {"UInt8", "255", "DEC", 255, nullptr},
      {"UInt32", "4294967296", "DEC", 0, "Value out of range of UInt32 type!"},
      {"UInt32", "4294967295", "DEC", 4294967295, nullptr},
      {"UInt32", "0xFFFFFFFF", "HEX", 4294967295, nullptr},
      {"SInt32", "2147483648", "DEC", 0, "'2147483648' is not a valid integer value"},
      {"SInt32", "$80000000", "HEX", -2147483648, nullptr},
  };
  int32_t upid = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.text + " " + c.mode);
    // UInt16 gets the narrow speed limits, which the too small and too big cases need; the other
    // types get their full range.
    const std::string limits = std::string(c.type) == "UInt16" ? kSpeedLimits : FullRange(c.type);
    // The node is created by its type word; the cast to a reference throws if the word gave
    // something other than an integer parameter.
    auto& node = dynamic_cast<TGenericIntParameter&>(Add(c.type, IntegerFields(upid++, limits)));
    EXPECT_EQ(test::MessageOf([&] { node.SetValueText(c.text, usMetric, c.mode); }),
              c.error ? c.error : "(no error)");
    // Applied after a refusal as well: the pending value of a new node is 0, so a current value of
    // 0 shows that the refused text left nothing behind.
    node.ApplyValue();
    EXPECT_EQ(node.GetRawValue(), c.error ? 0 : c.pending);
  }
}

TEST_F(IntegerParameterTest, ABinaryTextWithAOneBeyondSixtyFourDigitsIsOutOfRange) {
  TUInt16Parameter& node = Speed();
  // 65 digits stand for 2^64, whose low 64 bits are all 0. Losing the top digit would turn this
  // into a value that is merely too small.
  EXPECT_EQ(test::MessageOf([&] { node.SetValueText("1" + std::string(64, '0'), usSI, "BIN"); }),
            "Value out of range of UInt16 type!");
  // 2^63 fits 64 bits but sets the sign bit of a signed number, and must still be reported as out
  // of range.
  EXPECT_EQ(test::MessageOf([&] { node.SetValueText("1" + std::string(63, '0'), usSI, "BIN"); }),
            "Value out of range of UInt16 type!");
  // Leading characters other than "1" count as 0.
  node.SetValueText(std::string(80, '0') + "1111101000", usSI, "BIN");
  // 90 digits are accepted because the leading ones are 0: the position of the highest 1 matters,
  // not the length.
  EXPECT_EQ(node.PendingValue(), 1000);
}

TEST_F(IntegerParameterTest, LimitsAndDefaultKeepTheirWidthAndSign) {
  // The default is cut to 16 bits and read as signed, so 65535 is stored as -1.
  auto& node =
      Add<TSInt16Parameter>(IntegerFields(1, "/DefValue 65535 /MinValue -3 /MaxValue 100"));
  // This node never gets a value, yet the limit texts answer, whereas GetRawMin raises in that
  // state. -3 is shown in two's complement of 16 bits, FFFDh.
  EXPECT_EQ(node.GetMinText(usSI, "HEX").Value, "FFFDh");
  EXPECT_EQ(node.GetMinText(usSI, "BIN").Value, "1111111111111101");
  EXPECT_EQ(node.GetMinText(usSI, "DEC").Value, "-3");
  EXPECT_EQ(node.GetMaxText(usMetric, "SCALED").Value, "0.1");
  EXPECT_EQ(node.GetMaxText(usMetric, "SCALED").Unit, "mm");
  EXPECT_EQ(node.GetDefaultText(usSI, "DEC").Value, "-1");
  EXPECT_EQ(node.GetRawDefault(), -1);
  auto& narrow = Add<TUInt16Parameter>(IntegerFields(2, "/DefValue 65541 /MinValue 3 /MaxValue 7"));
  EXPECT_EQ(narrow.GetRawDefault(), 5);  // the low 16 bits
  EXPECT_EQ(narrow.GetMinText(usSI, "BIN").Value, "0000000000000011");
  EXPECT_EQ(narrow.GetMaxText(usSI, "ABC").Value, "");
}

TEST_F(IntegerParameterTest, HexadecimalTextsShowThePatternOfTheWidth) {
  // Two hex digits per byte of width, with leading zeros: 10 in a 16-bit type is 000Ah.
  EXPECT_EQ(Holding(Speed(), 10).GetValueText(usSI, "HEX").Value, "000Ah");
  auto& small = Holding(Add<TSInt8Parameter>(IntegerFields(1, FullRange("SInt8"))), -1);
  EXPECT_EQ(small.GetValueText(usSI, "HEX").Value, "FFh");
  EXPECT_EQ(small.GetValueText(usSI, "DEC").Value, "-1");
  auto& wide = Holding(Add<TSInt32Parameter>(IntegerFields(2, FullRange("SInt32"))), -2);
  EXPECT_EQ(wide.GetValueText(usSI, "HEX").Value, "FFFFFFFEh");
  EXPECT_EQ(wide.GetValueText(usSI, "BIN").Value, std::string(31, '1') + "0");
  // The largest unsigned value must not pass through a signed 32-bit number, or it would show as
  // -1.
  EXPECT_EQ(Holding(Add<TUInt32Parameter>(IntegerFields(3, FullRange("UInt32"))), 4294967295)
                .GetValueText(usSI, "DEC")
                .Value,
            "4294967295");
}

TEST_F(IntegerParameterTest, ApplyValueMarksAChangeOrAFirstValue) {
  TUInt16Parameter& node = Speed();
  node.SetRawValue(usSI, 10);
  node.ApplyValue();
  EXPECT_EQ(node.Flags(), uint32_t{pfChanged | pfValid | pfHeld});
  // ApplyValue only adds pfChanged, so the flag has to be cleared before the second round can show
  // that an equal value does not set it.
  node.ClearFlag(pfChanged);
  node.SetRawValue(usSI, 10);
  node.ApplyValue();
  EXPECT_EQ(node.Flags(), uint32_t{pfValid | pfHeld});

  // Not valid: an equal value still counts.
  auto& zero = Add<TUInt16Parameter>(IntegerFields(2, "/DefValue 0 /MinValue 0 /MaxValue 10"));
  // Nothing was set, so the pending 0 equals the current 0; the missing pfValid is what makes this
  // count as a change.
  zero.ApplyValue();
  EXPECT_EQ(zero.Flags(), uint32_t{pfChanged | pfValid | pfHeld});
  EXPECT_EQ(zero.GetRawValue(), 0);
}

TEST_F(IntegerParameterTest, ADefaultOutsideTheLimitsRaisesAndKeepsTheValue) {
  auto& node = Add<TUInt16Parameter>(IntegerFields(1, "/DefValue 5 /MinValue 10 /MaxValue 60000"));
  Holding(node, 20);
  // The default goes through the same limit check as other values. 5 is below 10, and the raise
  // comes before pending or current value is touched.
  EXPECT_EQ(test::MessageOf([&] { node.SetDefault(usMetric); }),
            "Value is too small. The minimum is 0.01 mm");
  EXPECT_EQ(node.GetRawValue(), 20);
  EXPECT_EQ(node.PendingValue(), 20);

  TUInt16Parameter& speed = Add<TUInt16Parameter>(IntegerFields(2, kSpeedLimits));
  // SetDefault applies the value itself; no ApplyValue is needed afterwards.
  speed.SetDefault(usMetric);
  EXPECT_EQ(speed.GetRawValue(), 12500);
  EXPECT_TRUE(speed.TestFlag(pfChanged));
}

TEST_F(IntegerParameterTest, TheLimitErrorsAreTheirOwnClasses) {
  TUInt16Parameter& node = Speed();
  EXPECT_THROW(node.SetRawValue(usSI, 9), EParameterMinValueError);
  // A raw -1 on a UInt16 is judged by the minimum, while the text "-1" is refused for its type
  // range.
  EXPECT_THROW(node.SetRawValue(usSI, -1), EParameterMinValueError);
  EXPECT_THROW(node.SetRawValue(usSI, 60001), EParameterMaxValueError);
  EXPECT_EQ(node.PendingValue(), 0);
}

TEST_F(IntegerParameterTest, AUUIDWithoutUnitShowsValuesUnscaled) {
  // No unit belongs to UUID 77, so raw, scaled and SI value are all the same number.
  auto& node = Add<TUInt16Parameter>(
      "/UPID 9 /Level 1 /Caption 'Count' /Permission 15 /AddrUsage 15 /UseVFlag '' /UUID 77 "
      "/DefValue 12500 /MinValue 10 /MaxValue 60000");
  Holding(node, 12500);
  EXPECT_EQ(node.GetValueText(usMetric, "SCALED").Value, "12500");
  EXPECT_EQ(node.GetValueText(usMetric, "SCALED").Unit, "");
  // The message keeps the blank before the unit even when the unit is empty.
  EXPECT_EQ(test::MessageOf([&] { node.SetValueText("5", usMetric, "SCALED"); }),
            "Value is too small. The minimum is 10 ");
  EXPECT_DOUBLE_EQ(node.GetSIValue(), 12500);
}

TEST_F(IntegerParameterTest, AnAdditionalFunctionTellsWhatTheValueNames) {
  // RamWriteUPID implies that the value is a UPID as well, and upidscale carries the UPID of the
  // scale after its colon. A word such as Other is accepted and has no effect.
  const struct {
    const char* function;
    bool upid;
    bool ram_write;
    bool scale;
    int32_t scale_upid;
  } cases[] = {
      {"upid", true, false, false, 0},
      {"RamWriteUPID", true, true, false, 0},
      {"upidscale:1234", false, false, true, 1234},
      {"Other", false, false, false, 0},
  };
  int32_t upid = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    auto& node = Add<TUInt16Parameter>(
        IntegerFields(upid++, kSpeedLimits,
               std::string("/DisplayMode 'DEC' /AdditionalFunction '") + c.function + "'"));
    EXPECT_EQ(node.ValueIsUPID(), c.upid);
    EXPECT_EQ(node.RAMWriteUPID(), c.ram_write);
    EXPECT_EQ(node.ScaleFromUPID(), c.scale);
    EXPECT_EQ(node.ScaleUPID(), c.scale_upid);
    // A value that names a UPID is shown in HEX even though the record asks for DEC.
    EXPECT_EQ(node.GetDisplayMode(), c.upid ? "HEX" : "DEC");
  }
  EXPECT_FALSE(Speed().ValueIsUPID());
}

TEST_F(IntegerParameterTest, EveryMemberHasItsWordWidthAndTitle) {
  const char* words[] = {"UInt8", "SInt8", "UInt16", "SInt16", "UInt32", "SInt32"};
  const int32_t widths[] = {1, 1, 2, 2, 4, 4};
  for (int i = 0; i < 6; ++i) {
    // Limits of 0 and 1 fit all six types, so one record serves the whole loop.
    auto& node = dynamic_cast<TGenericIntParameter&>(
        Add(words[i], IntegerFields(i, "/DefValue 0 /MinValue 0 /MaxValue 1")));
    EXPECT_EQ(node.TypeName(), words[i]);
    EXPECT_EQ(node.Properties().Title, std::string(words[i]) + " Parameter");
    EXPECT_EQ(node.Width(), widths[i]);
    EXPECT_TRUE(node.IsNumeric());
    EXPECT_TRUE(node.IsIntType());
    EXPECT_FALSE(node.IsDirType() || node.IsBoolType() || node.IsStringType());
    EXPECT_EQ(node.GetTag(), 0);
  }
}

}  // namespace
}  // namespace tav
