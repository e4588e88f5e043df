/*
 * Checks how TGeneralSettings is filled from a script dictionary, saved back into one and assigned
 * from another instance. Script text goes through Dictionary into a constructor, and Written takes
 * the opposite path from settings to text, so a round trip can be compared as strings. Faults met
 * while reading do not leave the constructor as exceptions but appear as message boxes, which the
 * fixture's handler collects in boxes_.
 */
#include "scope/settings/general_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_manager.h"
#include "tests/data/data_test_support.h"

namespace tav {
namespace {

class GeneralSettingsTest : public testing::Test {
 protected:
  // The lambda captures this, so it may stay installed only as long as the fixture lives; the
  // destructor therefore resets the handler. Answering mrOk lets the reporting code go on without
  // a user.
  GeneralSettingsTest() {
    SetMessageDlgHandler([this](const std::string& text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) {
      boxes_.push_back(text);
      return static_cast<int>(mrOk);
    });
  }
  ~GeneralSettingsTest() override { SetMessageDlgHandler(nullptr); }

  // The result refers to the object held by decoded_, which the next call replaces. A reference
  // from an earlier call must not be used after that.
  const TSLDictionary& Dictionary(const std::string& text) {
    decoded_ = storage_.Decode(text);
    return As<TSLDictionary>(decoded_.Get());
  }
  // The settings written into a new dictionary, as script text.
  std::string Written(const TGeneralSettings& settings) {
    const auto dictionary = MakeRef<TSLDictionary>();
    settings.SaveToDictionary(*dictionary);
    return CurrentStorageManager().ObjectToString(dictionary.Get());
  }

  test::TDataStorage storage_;
  TRef<TSLObject> decoded_;
  std::vector<std::string> boxes_;
};

// Without a dictionary the lists are filled with default entries: channels start with a scale of
// 1.0 and type 1, triggers with 0.0 and 0.
TEST_F(GeneralSettingsTest, WithoutDictionaryFourChannelsAndTwoTriggersOfTheDefaults) {
  const TGeneralSettings settings;
  EXPECT_EQ(settings.GetChannelCount(), 4);
  EXPECT_EQ(settings.GetTriggerCount(), 2);
  EXPECT_EQ(settings.RecTimeDispUnit, "ms");
  EXPECT_EQ(settings.NrOfSamples, 100);
  EXPECT_EQ(settings.GetChannel(0).VarScale, 1.0);
  EXPECT_EQ(settings.GetChannel(0).VarType, 1);
  EXPECT_EQ(settings.GetTrigger(1).VarScale, 0.0);
  EXPECT_EQ(settings.GetTrigger(1).VarType, 0);
  EXPECT_EQ(settings.GetTrigger(1).VarUPID, -1);
}

// A key that is missing leaves a scalar at its default, but a missing list gives an empty list,
// not the four channels and two triggers of the constructor without a dictionary.
TEST_F(GeneralSettingsTest, ADictionaryGivesOnlyTheKeysItHolds) {
  const TGeneralSettings settings(&Dictionary("[D /RecTime 0.5]"));
  EXPECT_EQ(settings.RecTime, 0.5);
  EXPECT_EQ(settings.RecTimeDispUnit, "ms");
  EXPECT_EQ(settings.NrOfSamples, 100);
  EXPECT_EQ(settings.GetChannelCount(), 0);
  EXPECT_EQ(settings.GetTriggerCount(), 0);
}

TEST_F(GeneralSettingsTest, NamesOfModeAndConditionAreReadAsTheyAreWritten) {
  // The two names follow different rules. The mode must match in case, so 'continuous' falls back
  // to amSingleShot, while 'triga' is still found as tcTrigA. An unknown condition becomes tcNone.
  const struct {
    const char* text;
    int32_t acq_mode;
    int32_t trig_cond;
  } cases[] = {
      {"[D /AcqMode 'Continuous' /TrigCond 'TrigAOrB']", amContinuous, tcTrigAOrB},
      {"[D /AcqMode 'continuous' /TrigCond 'triga']", amSingleShot, tcTrigA},
      {"[D /AcqMode 'SingleShot' /TrigCond 'TRIGAANDB']", amSingleShot, tcTrigAAndB},
      {"[D /AcqMode 'Burst' /TrigCond 'Both']", amSingleShot, tcNone},
  };
  for (const auto& c : cases) {
    const TGeneralSettings settings(&Dictionary(c.text));
    EXPECT_EQ(settings.AcqMode, c.acq_mode) << c.text;
    EXPECT_EQ(settings.TrigCond, c.trig_cond) << c.text;
  }
}

TEST_F(GeneralSettingsTest, TheDelayUnitIsReadUnderEitherKeyAndWrittenUnderOne) {
  EXPECT_EQ(TGeneralSettings(&Dictionary("[D /DelTimeDispUnit 'ms']")).DelTimeUnit, "ms");
  // With both keys present the value of /DelTimeUnit is taken, here 'ns'.
  EXPECT_EQ(
      TGeneralSettings(&Dictionary("[D /DelTimeUnit 'ns' /DelTimeDispUnit 'ms']")).DelTimeUnit,
      "ns");
  const TGeneralSettings settings(&Dictionary("[D /DelTimeUnit 'ms']"));
  const std::string written = Written(settings);
  EXPECT_NE(written.find("/DelTimeDispUnit 'ms'"), std::string::npos) << written;
  EXPECT_EQ(written.find("/DelTimeUnit"), std::string::npos) << written;
}

TEST_F(GeneralSettingsTest, AConditionOfNoNameIsLeftOutAndTheListsAreStillWritten) {
  TGeneralSettings settings;
  // 7 has no name to write. The key is then dropped without an exception, and saving has to go on
  // to the lists that the later checks look for.
  settings.TrigCond = 7;
  const std::string written = Written(settings);
  EXPECT_EQ(written.find("/TrigCond"), std::string::npos);
  EXPECT_NE(written.find("/Channels [A [D /Enabled #0 /ChannelOn #0 /DirName ''"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("/Triggers [A [D /TriggerOn #0"), std::string::npos);
}

TEST_F(GeneralSettingsTest, WrittenSettingsReadBackAlike) {
  TGeneralSettings settings;
  settings.AcqMode = amContinuous;
  settings.TrigCond = tcTrigB;
  settings.DelTimeUnit = "ms";
  settings.GetChannel(2).ChannelOn = true;
  settings.GetChannel(2).DirName = "9000";
  settings.GetChannel(2).SetVarUnit(std::string(40, 'u'));
  settings.GetTrigger(1).Level = -2.5;
  settings.GetTrigger(1).TrigEvent = 0x0C;
  const std::string written = Written(settings);
  const TGeneralSettings read(&Dictionary(written));
  // Comparing the two texts covers each key that is saved, without naming the fields one by one.
  EXPECT_EQ(Written(read), written);
  // The 40 characters were cut to 31 before the text was produced; a cut made only on reading
  // would have made the two texts differ.
  EXPECT_EQ(read.GetChannel(2).VarUnit.size(), 31u);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(GeneralSettingsTest, AFaultyKeyIsShownAndTheScalarsGoBackToTheirDefaults) {
  // The integer 2 is refused for RecTime because a real is expected. In the fifth case NrOfSamples
  // is valid, yet the fault in the second channel still puts it back from 50 to 100.
  const struct {
    const char* text;
    const char* box;
  } cases[] = {
      {"[D /RecTime 2 /NrOfSamples 50]", "Invalid class typecast"},
      {"[D /NrOfSamples 1]", "TGeneralSettings: NrOfSamples 1 out of range (2 to 65535)"},
      {"[D /NrOfSamples 70000]", "TGeneralSettings: NrOfSamples 70000 out of range (2 to 65535)"},
      {"[D /PretValue 101]", "TGeneralSettings: PretValue 101 out of range (0 to 100)"},
      {"[D /NrOfSamples 50 /Channels [A [D /ChannelOn #1] [D /VarScale 1]]]",
       "Invalid class typecast"},
      {"[D /Triggers [A 'A']]", "Invalid class typecast"},
  };
  for (const auto& c : cases) {
    boxes_.clear();
    const TGeneralSettings settings(&Dictionary(c.text));
    // This must be an ASSERT, since the next line reads boxes_[0].
    ASSERT_EQ(boxes_.size(), 1u) << c.text;
    // Only the beginning of the box is compared, so text that follows the expected message does
    // not matter.
    EXPECT_EQ(boxes_[0].substr(0, std::string(c.box).size()), c.box) << c.text;
    EXPECT_EQ(settings.NrOfSamples, 100) << c.text;
    EXPECT_EQ(settings.RecTime, 1.0) << c.text;
  }
  // Channels read before the fault stay.
  const TGeneralSettings partial(
      &Dictionary("[D /Channels [A [D /ChannelOn #1] [D /VarScale 1]]]"));
  // The second channel fails because /VarScale holds an integer, which leaves the one channel read
  // before it.
  EXPECT_EQ(partial.GetChannelCount(), 1);
}

TEST_F(GeneralSettingsTest, AssignCopiesTheCommonChannelsAndKeepsTheListSizes) {
  TGeneralSettings six(&Dictionary("[D /Channels [A [D] [D] [D] [D] [D] [D]]]"));
  for (int32_t i = 0; i < 6; ++i) six.GetChannel(i).VarCaption = "six " + std::to_string(i);
  TGeneralSettings four;
  four.Assign(six);
  // Assign copies as many channels as both sides have, here min(4, 6) = 4, and does not grow the
  // receiver.
  EXPECT_EQ(four.GetChannelCount(), 4);
  EXPECT_EQ(four.GetChannel(3).VarCaption, "six 3");

  const TGeneralSettings two(&Dictionary("[D /NrOfSamples 7 /Channels [A [D] [D]]]"));
  four.GetChannel(2).VarCaption = "kept";
  four.Assign(two);
  EXPECT_EQ(four.NrOfSamples, 7);
  // The source has two channels with empty captions, so entries 0 and 1 are overwritten and entry
  // 2 keeps its text. It has no triggers either, which leaves the receiver's two in place.
  EXPECT_EQ(four.GetChannel(0).VarCaption, "");
  EXPECT_EQ(four.GetChannel(2).VarCaption, "kept");
  EXPECT_EQ(four.GetTriggerCount(), 2);
}

TEST_F(GeneralSettingsTest, AnIndexOutsideTheListsRaises) {
  const TGeneralSettings settings;
  // 4 equals the count and is the first index past the end.
  EXPECT_THROW(settings.GetChannel(4), Exception);
  EXPECT_THROW(settings.GetTrigger(-1), Exception);
}

}  // namespace
}  // namespace tav
