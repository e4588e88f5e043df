/*
 * Checks the conversion between raw integers and displayed values for a unit built from a script
 * record: scaled is raw * scale + offset, and the way back subtracts the offset, divides by the
 * scale and rounds to an integer. SI, metric and imperial have their own scale, offset and caption
 * in the one record, while a unit made without a record applies no scaling. The tests also fix
 * which records and texts raise an error.
 */
#include "data/units/device_unit.h"

#include <gtest/gtest.h>

#include "script/composites/sl_dictionary.h"
#include "tests/data/data_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

class DeviceUnitTest : public testing::Test {
 protected:
  // A temperature unit whose SI set has the scale and offset, written as script reals.
  TDeviceUnit Unit(const std::string& scale, const std::string& offset) const {
    // The scale has to be written as a real, such as 1.0, because a plain 1 is refused as a wrong
    // type.
    return TDeviceUnit(As<TSLDictionary>(
        storage_
            .Decode("[D /UUID 7 /UnitName 'Temperature' "
                    "/ImperialCaption 'degF' /ImperialOffset 32.0 /ImperialScale 1.8 "
                    "/MetricCaption 'degC' /MetricOffset 0.0 /MetricScale 1.0 "
                    "/SICaption 'K' /SIOffset " +
                    offset + " /SIScale " + scale + "]")
            .Get()));
  }

  test::TDataStorage storage_;
};

// The tie falls on the 16th digit: 1000000000000005 goes down to 1E15 because the last digit kept
// is an even 0, and 1000000000000015 goes up because it is an odd 1. The scale 0.125 is exact in
// binary, so 1234567890123.125 is a true tie too and gives .12, while .375 gives .38. Texts are
// plain from 0.00001 up to 15 digits before the point, and have an exponent outside that.
TEST_F(DeviceUnitTest, ScaledTextsHaveUpTo15SignificantDigitsTiesToEven) {
  const struct {
    const char* scale;
    const char* offset;
    int64_t raw;
    const char* text;
  } cases[] = {
      {"0.001", "0.0", 12500, "12.5"},
      {"0.001", "0.0", -12500, "-12.5"},
      {"1.0E-6", "0.0", 12500, "0.0125"},
      {"0.1", "0.0", 3, "0.3"},
      {"1.0E-4", "0.0", 1, "0.0001"},
      {"1.0E-5", "0.0", 1, "0.00001"},
      {"1.0E-6", "0.0", 9, "9E-6"},
      {"1.0", "273.15", 25, "298.15"},
      {"1.8", "32.0", -40, "-40"},
      {"1.0", "0.0", 123456789012345, "123456789012345"},
      {"1.0", "0.0", 1000000000000005, "1E15"},
      {"1.0", "0.0", 1000000000000015, "1.00000000000002E15"},
      {"0.125", "0.0", 9876543120985, "1234567890123.12"},
      {"0.125", "0.0", 9876543120987, "1234567890123.38"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Unit(c.scale, c.offset).RawToText(usSI, c.raw), c.text)
        << c.scale << " " << c.offset << " " << c.raw;
  }
}

// 1.25 / 0.5 is 2.5 and goes to the even 2; 1.75 / 0.5 is 3.5 and goes to 4. Rounding also absorbs
// a small floating point error in (98.6 - 32) / 1.8, which has to give 37.
TEST_F(DeviceUnitTest, TextsGoBackToTheNearestRawValueHalvesToEven) {
  const struct {
    const char* scale;
    const char* offset;
    const char* text;
    int64_t raw;
  } cases[] = {
      {"0.5", "0.0", "1.25", 2},   {"0.5", "0.0", "1.75", 4},       {"0.5", "0.0", "-1.25", -2},
      {"1.8", "32.0", "98.6", 37}, {"1.0", "273.15", "298.15", 25},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Unit(c.scale, c.offset).TextToRaw(c.text, usSI), c.raw) << c.text;
  }
}

// A zero scale is accepted when the unit is built and fails on use: 1 / 0 is a division by zero, 0
// / 0 an invalid operation. 1E300 / 1E-6 is still a finite double, but it and 9.3E18 exceed the
// largest int64_t, about 9.22E18.
TEST_F(DeviceUnitTest, TextsThatGiveNoRawValueRaise) {
  const struct {
    const char* scale;
    const char* text;
    const char* message;
  } cases[] = {
      {"0.001", "12,5", "'12,5' is not a valid floating point value"},
      {"0.0", "1", "Floating point division by zero"},
      {"0.0", "0", "Invalid floating point operation"},
      {"1.0E-6", "1E300", "Invalid floating point operation"},
      {"1.0", "9.3E18", "Invalid floating point operation"},
  };
  for (const auto& c : cases) {
    const TDeviceUnit unit = Unit(c.scale, "0.0");
    EXPECT_EQ(test::MessageOf([&] { unit.TextToRaw(c.text, usSI); }), c.message) << c.text;
  }
}

TEST_F(DeviceUnitTest, EachUnitSystemTakesItsOwnSetAndEnglishNone) {
  const TDeviceUnit unit = Unit("1.0", "273.15");
  EXPECT_EQ(unit.UUID(), 7);
  EXPECT_EQ(unit.UnitName(), "Temperature");
  EXPECT_EQ(unit.GetCaption(usSI), "K");
  EXPECT_EQ(unit.GetCaption(usMetric), "degC");
  EXPECT_EQ(unit.RawToText(usImperial, 100), "212");
  EXPECT_EQ(unit.ScaledToRaw(usImperial, 212), 100);
  const TUnitInfo imperial = unit.GetUnitInfo(usImperial);
  EXPECT_EQ(imperial.Caption, "degF");
  EXPECT_EQ(imperial.Offset, 32.0);
  EXPECT_EQ(imperial.Scale, 1.8);
  for (const auto system : {usEnglish, static_cast<TUnitSystem>(7)}) {
    // The SI offset here is 273.15, so falling back to SI would give 1507.15 instead of the
    // unchanged 1234.
    EXPECT_EQ(unit.RawToScaled(system, 1234), 1234);
    EXPECT_EQ(unit.GetCaption(system), "");
    EXPECT_EQ(unit.TextToRaw("-5", system), -5);
  }
}

TEST_F(DeviceUnitTest, TheUnitWithoutRecordShowsEverySystemAsEnglish) {
  const TDeviceUnit unscaled;
  for (const auto system : {usSI, usMetric, usEnglish, usImperial}) {
    EXPECT_EQ(unscaled.RawToText(system, 12500), "12500");
    EXPECT_EQ(unscaled.GetCaption(system), "");
    EXPECT_EQ(unscaled.TextToRaw("12.5", system), 12);
  }
}

// The UUID 4294967296 is 2^32, one more than 32 bits can hold; cut to 32 bits it would pass as 0.
TEST_F(DeviceUnitTest, ARecordWithAMissingOrIllTypedKeyIsRefused) {
  const std::string without_si_scale =
      "/ImperialCaption 'in' /ImperialOffset 0.0 /ImperialScale 3.937E-5 "
      "/MetricCaption 'mm' /MetricOffset 0.0 /MetricScale 0.001 /SICaption 'm' /SIOffset 0.0";
  const std::string complete = without_si_scale + " /SIScale 1.0E-6";
  const struct {
    std::string text;
    const char* message_part;
  } cases[] = {
      {"[D /UUID 1 " + complete + "]", "UnitName"},
      {"[D /UUID 1 /UnitName 'Length' " + without_si_scale + "]", "SIScale"},
      {"[D /UUID 1 /UnitName 'Length' " + without_si_scale + " /SIScale 1]",
       "Invalid class typecast"},
      {"[D /UUID 4294967296 /UnitName 'Length' " + complete + "]",
       "TDeviceUnit.Create: UUID 4294967296 out of range"},
  };
  for (const auto& c : cases) {
    const TRef<TSLObject> record = storage_.Decode(c.text);
    const std::string message =
        test::MessageOf([&] { TDeviceUnit unit(As<TSLDictionary>(record.Get())); });
    EXPECT_NE(message.find(c.message_part), std::string::npos) << c.text << ": " << message;
  }
}

}  // namespace
}  // namespace tav
