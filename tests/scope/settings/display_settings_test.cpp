/*
 * Checks how display settings, one X axis and four Y axes, are read from a dictionary, written
 * back into one and copied. Dictionaries are built from their text form and saved ones are
 * compared as text, so the order of the keys counts as well as their values.
 */
#include "scope/settings/display_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/exception.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_manager.h"
#include "tests/data/data_test_support.h"

namespace tav {
namespace {

class DisplaySettingsTest : public testing::Test {
 protected:
  // The temporary reference from Decode lives until the returned one has been built on the same
  // object.
  TRef<TSLDictionary> Dictionary(const std::string& text) const {
    return TRef<TSLDictionary>(&As<TSLDictionary>(storage_.Decode(text).Get()));
  }
  static std::string Text(const TSLObject* object) {
    return CurrentStorageManager().ObjectToString(object);
  }

  test::TDataStorage storage_;
};

// Axes five and six are dropped, and a short array is filled up with defaults, so indexes 0 to 3
// work whatever was stored and 4 throws. The dictionary reference ends with each declaration, so
// the checks read values taken during construction.
TEST_F(DisplaySettingsTest, TheFirstFourYAxesAreReadAndDefaultsFillTheRest) {
  const TDisplaySettings six(Dictionary("[D /DisplayInfoArr [A [D /Color 1] [D /Color 2] "
                                        "[D /Color 3] [D /Color 4] [D /Color 5] [D /Color 6]]]")
                                 .Get());
  EXPECT_EQ(six.GetAxisCount(), 4);
  EXPECT_EQ(six.GetAxis(3).Color, 4);

  const TDisplaySettings one(
      Dictionary("[D /AxisXInfo [D /DispUnit 'ms' /DivWidth 0.01] /DisplayInfoArr [A "
                 "[D /Visible #1 /Offset -2.5]]]")
          .Get());
  EXPECT_EQ(one.AxisX().DispUnit, "ms");
  EXPECT_EQ(one.AxisX().DivWidth, 0.01);
  EXPECT_TRUE(one.GetAxis(0).Visible);
  EXPECT_EQ(one.GetAxis(0).Offset, -2.5);
  EXPECT_FALSE(one.GetAxis(1).Visible);
  EXPECT_EQ(one.GetAxis(3).DivWidth, 1.0);
  EXPECT_THROW(one.GetAxis(4), Exception);
}

// Saving updates keys in place and appends missing ones: Color 9 becomes 0 right after the foreign
// key Extra, which survives like Comment. The stored Y axis therefore keeps Visible in front,
// while the three added ones end with it.
TEST_F(DisplaySettingsTest, SavingReusesWhatTheDictionaryHoldsAndAddsWhatIsMissing) {
  TDisplaySettings settings;
  settings.AxisX().DispUnit = "s";
  settings.GetAxis(1).Color = 255;
  const TRef<TSLDictionary> stored = Dictionary(
      "[D /Comment 'kept' /AxisXInfo [D /Extra 1 /Color 9] "
      "/DisplayInfoArr [A [D /Visible #1]]]");
  settings.SaveToDictionary(*stored);
  EXPECT_EQ(Text(stored.Get()),
            "[D /Comment 'kept' /AxisXInfo [D /Extra 1 /Color 0 /DivWidth 1.0 /Offset 0.0 "
            "/DispUnit 's' /Visible #0 ] /DisplayInfoArr [A "
            "[D /Visible #0 /Color 0 /DivWidth 1.0 /Offset 0.0 /DispUnit '' ] "
            "[D /Color 255 /DivWidth 1.0 /Offset 0.0 /DispUnit '' /Visible #0 ] "
            "[D /Color 0 /DivWidth 1.0 /Offset 0.0 /DispUnit '' /Visible #0 ] "
            "[D /Color 0 /DivWidth 1.0 /Offset 0.0 /DispUnit '' /Visible #0 ] ] ] ");
  const TDisplaySettings read(stored.Get());
  EXPECT_EQ(read.GetAxis(1).Color, 255);
}

TEST_F(DisplaySettingsTest, AssignCopiesEveryAxis) {
  TDisplaySettings source;
  source.AxisX().Offset = -0.1;
  source.GetAxis(2).Visible = true;
  TDisplaySettings copy;
  copy.Assign(source);
  EXPECT_EQ(copy.AxisX().Offset, -0.1);
  EXPECT_TRUE(copy.GetAxis(2).Visible);
  // A null source is accepted, and a fresh axis is still invisible afterwards.
  TAxisDisplayInfo axis;
  axis.Assign(nullptr);
  EXPECT_FALSE(axis.Visible);
}

}  // namespace
}  // namespace tav
