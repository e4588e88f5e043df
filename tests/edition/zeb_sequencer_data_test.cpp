// The sequencer's text and its parser.
#include "edition/configurator/zeb_sequencer_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/edition/zeb_units_fixture.h"

namespace tav {
namespace {

using Slots = TZebSequencerData::TSlots;

// Slots alternate from index 0: a pause, then the command that follows it. Slots past the list
// stay zero; the list must not be longer than TSlots, since nothing checks the index.
Slots SlotsOf(const std::vector<int64_t>& first) {
  Slots slots{};
  for (size_t i = 0; i < first.size(); ++i) slots[i] = first[i];
  return slots;
}

TEST(ZebSequencerText, ListsCommandsAndPausesUpToTheFirstEmptyCommand) {
  TZebSequencerData data;
  // Slot 9, the fifth command, is zero and ends the text, so the 7 in slot 11 is not listed. Zero
  // pauses are left out, as before 2 and 3.
  data.SetSlots(SlotsOf({0, 2, 200, 8, 0, 3, 100, 1, 0, 0, 0, 7}));
  EXPECT_EQ(data.GetText(), "2, P200, 8, 3, P100, 1");
}

struct ParseCase {
  const char* text;
  const char* error;  // part of the error box's text; empty on success
  std::vector<int64_t> slots;
};

class ZebSequencerParseTest : public test::ZebUnitsFixture,
                              public testing::WithParamInterface<ParseCase> {};

// Numbers cycle through 1 to 8, so all are valid for the limit of 8 passed to the parser; the 16th
// is 8 again.
std::string Commands(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? ", " : "") + std::to_string(i % 8 + 1);
  return text;
}

TEST_P(ZebSequencerParseTest, FillsThePendingSlotsOrShowsTheError) {
  TZebSequencerData data;
  // Loading "4" first shows both outcomes: a failed parse must keep these slots, a good one must
  // clear what it does not fill.
  const Slots before = SlotsOf({0, 4});
  ASSERT_TRUE(data.ParseText("4", 8));
  ASSERT_EQ(data.GetPendingSlots(), before);
  const bool error = *GetParam().error != '\0';
  if (error) dialogs_.ExpectMessage(GetParam().error, mrOk);
  EXPECT_EQ(data.ParseText(GetParam().text, 8), !error);
  EXPECT_EQ(data.GetPendingSlots(), error ? before : SlotsOf(GetParam().slots));
}

// The empty text succeeds and leaves all slots zero. A comma at the end is accepted, but an empty
// item between two commas is a bad command.
INSTANTIATE_TEST_SUITE_P(
    Texts, ZebSequencerParseTest,
    testing::Values(ParseCase{"", "", {}}, ParseCase{"1, p500", "", {0, 1, 500}},
                    ParseCase{" 2,p200 ,8,\t3, P100, 1", "", {0, 2, 200, 8, 0, 3, 100, 1}},
                    ParseCase{"p100, p200", "Two pauses", {}},
                    ParseCase{"1,,2", "Bad command ''", {}},
                    ParseCase{"0", "Bad command '0'", {}}, ParseCase{"9", "Bad command '9'", {}},
                    ParseCase{"1, x", "Bad command 'x'", {}},
                    ParseCase{"P70000, 1", "Bad pause 'P70000'", {}},
                    ParseCase{"p, 1", "Bad pause 'p'", {}},
                    ParseCase{"1,", "", {0, 1}}));

class ZebSequencerLengthTest : public test::ZebUnitsFixture {};

TEST_F(ZebSequencerLengthTest, SixteenCommandsFitAndASeventeenthIsTooLong) {
  TZebSequencerData data;
  // Sixteen commands end in slot 31, and the closing pause still has a place in slot 32.
  ASSERT_TRUE(data.ParseText(Commands(16) + ", p9", 8));
  EXPECT_EQ(data.GetPendingSlots()[31], 8);
  EXPECT_EQ(data.GetPendingSlots()[32], 9);
  const Slots before = data.GetPendingSlots();
  dialogs_.ExpectMessage("Too long", mrOk);
  EXPECT_FALSE(data.ParseText(Commands(17), 8));
  EXPECT_EQ(data.GetPendingSlots(), before);
}

}  // namespace
}  // namespace tav
