/*
 * Checks the arithmetic between the times a user enters and the whole numbers a drive works with,
 * in both directions. DeriveDeviceSettings turns the user's settings into a derived copy for a
 * given time base, from which DividerOf and DelaySamplesOf take the drive's numbers;
 * ReadBackTiming goes the other way and writes dictionary keys. Smaller tables cover mode bytes,
 * size codes, masks, raw levels and event captions.
 */
#include "scope/settings/device_numbers.h"

#include <gtest/gtest.h>

#include "runtime/exception.h"
#include "scope/settings/general_settings.h"
#include "scope/settings/var_type_code.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_manager.h"
#include "tests/data/data_test_support.h"

namespace tav {
namespace {

constexpr double kTimeBase = 0.0003124;

// 100 samples span 99 intervals, so 0.01 s asks for about 0.000101 s a sample, roughly a third of
// the time base, and the divider would round to 0. With divider 1 the derived time grows to 99
// time bases; the user's object keeps its RecTime and only learns the real increment.
TEST(DeviceNumbersTest, ADividerOfZeroIsRaisedToOneAndTheUserKeepsHisTime) {
  TGeneralSettings user;
  user.RecTime = 0.01;
  user.NrOfSamples = 100;
  TGeneralSettings derived;
  DeriveDeviceSettings(user, derived, kTimeBase);
  EXPECT_EQ(derived.Divider, 1);
  EXPECT_DOUBLE_EQ(derived.RecTime, 99 * kTimeBase);
  EXPECT_EQ(user.RecTime, 0.01);
  EXPECT_EQ(user.IncrTime, kTimeBase);
  EXPECT_EQ(DividerOf(derived, kTimeBase), 1);
}

// A time base of 0 must not reach a division: the divider stays 9 and IncrTime keeps its default
// of 1.0.
TEST(DeviceNumbersTest, NothingIsDerivedWithoutTimeBase) {
  TGeneralSettings user;
  TGeneralSettings derived;
  derived.Divider = 9;
  DeriveDeviceSettings(user, derived, 0);
  EXPECT_EQ(derived.Divider, 9);
  EXPECT_EQ(user.IncrTime, 1.0);
}

// Pretrigger samples count negative and the delay positive, and both add up: 0.5 s at 1 ms is 500,
// less 10 gives 490. A value whose flag is off is ignored, as the fourth case shows.
TEST(DeviceNumbersTest, TheDelayCountsSamplesAfterTheTrigger) {
  const struct {
    bool pretrigger;
    int32_t pret_value;
    bool delay;
    double del_value;
    int64_t samples;
  } cases[] = {
      {true, 10, false, 0.0, -10}, {false, 10, true, 0.5, 500}, {true, 10, true, 0.5, 490},
      {false, 10, false, 0.5, 0},  {true, 25, false, 0.0, -25},
  };
  for (const auto& c : cases) {
    TGeneralSettings user;
    user.NrOfSamples = 100;
    user.RecTime = 0.099;  // 1 ms a sample at a time base of 1 ms
    user.Pretrigger = c.pretrigger;
    user.PretValue = c.pret_value;
    user.Delay = c.delay;
    user.DelValue = c.del_value;
    TGeneralSettings derived;
    DeriveDeviceSettings(user, derived, 0.001);
    EXPECT_EQ(DelaySamplesOf(derived, 0.001), c.samples) << c.samples;
  }
}

// An unknown condition such as 7 gets the same byte as no trigger. The expected size codes equal 1
// shifted left by the size in bytes, and a mask has one low bit per channel.
TEST(DeviceNumbersTest, ModeBytesLevelsSizeCodesAndMasks) {
  EXPECT_EQ(TriggerModeByte(tcNone), 5);
  EXPECT_EQ(TriggerModeByte(tcTrigA), 4);
  EXPECT_EQ(TriggerModeByte(tcTrigB), 4);
  EXPECT_EQ(TriggerModeByte(tcTrigAAndB), 4);
  EXPECT_EQ(TriggerModeByte(tcTrigAOrB), 0);
  EXPECT_EQ(TriggerModeByte(7), 5);
  EXPECT_EQ(SizeCodeOf(1), 2);
  EXPECT_EQ(SizeCodeOf(2), 4);
  EXPECT_EQ(SizeCodeOf(4), 16);
  EXPECT_EQ(SelectionMask(4), 0x0F);
  EXPECT_EQ(SelectionMask(2), 0x03);

  // The offset comes off before the scale divides: (-2.6 - 1.0) / 0.5 is -7.2, cut to -7.
  TTriggerSettings trigger;
  trigger.Level = -2.6;
  trigger.VarScale = 0.5;
  trigger.VarOffset = 1.0;
  EXPECT_EQ(RawLevelOf(trigger), -7);  // toward zero
  trigger.VarScale = 0;
  EXPECT_THROW(RawLevelOf(trigger), Exception);
}

// PretValue is a percentage of the recording: 20 of 200 samples give 10. A positive delay becomes
// seconds, 300 samples of 1 ms being 0.3, and a delay of 0 writes both flags but neither value.
TEST(DeviceNumbersTest, TheDrivesNumbersGiveTheTimingKeys) {
  test::TDataStorage storage;
  const struct {
    int16_t delay;
    const char* keys;
  } cases[] = {
      {-20, "[D /RecTime 0.199 /Delay #0 /Pretrigger #1 /PretValue 10 ] "},
      {0, "[D /RecTime 0.199 /Delay #0 /Pretrigger #0 ] "},
      {300, "[D /RecTime 0.199 /Delay #1 /Pretrigger #0 /DelValue 0.3 ] "},
  };
  for (const auto& c : cases) {
    const auto general = MakeRef<TSLDictionary>();
    ReadBackTiming(*general, 1, c.delay, 0.001, 200);
    EXPECT_EQ(CurrentStorageManager().ObjectToString(general.Get()), c.keys) << c.delay;
  }
}

// The same event number may have a caption for one type and none for another: 0x40 is "True" for
// BOOL16 but empty for UINT16. A missing entry yields an empty text, not an exception.
TEST(TriggerSettingsTest, TheEventCaptionComesFromTheTableOfTheType) {
  const struct {
    int32_t var_type;
    int32_t event;
    const char* caption;
  } cases[] = {
      {vtUInt16, 0x0C, "Greater or equal"},
      {vtSInt8, 0x04, "Equal"},
      {vtBool16, 0x40, "True"},
      {vtBool, 0x11, "Any edge"},
      {vtBool16, 0x0C, ""},
      {vtFloatIEEE754, 0x10, ""},
      {vtUInt16, 0x40, ""},
  };
  for (const auto& c : cases) {
    TTriggerSettings trigger;
    trigger.VarType = c.var_type;
    trigger.TrigEvent = c.event;
    EXPECT_EQ(trigger.GetEventText(), c.caption) << c.var_type << " " << c.event;
  }
}

}  // namespace
}  // namespace tav
