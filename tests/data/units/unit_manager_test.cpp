/*
 * Loads tables of base units from script files and converts values through their display units,
 * with load errors seen as dialog messages rather than exceptions. LoadFromFile posts its error to
 * the application, so a test names the message it expects, loads, and lets the queue run before
 * Verify compares the two. Names are looked up without regard to letter case, and an unknown name
 * gives null.
 */
#include "data/units/unit_manager.h"

#include <gtest/gtest.h>

#include "tests/data/data_test_support.h"
#include "tests/support/message_of.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

class UnitManagerTest : public testing::Test {
 protected:
  UnitManagerTest() { application_.SetDialogs(&dialogs_); }

  // Loads the table and shows the messages it posted, which come before a mark posted after.
  void Load(const std::string& path) {
    manager_.LoadFromFile(path);
    bool shown = false;
    // Reaching the mark means that the messages posted by the load have been shown. RunUntil
    // returns after the mark has run, so the captured local is still alive when it is set.
    application_.Post([&] { shown = true; });
    application_.RunUntil([&] { return shown; });
  }
  void ExpectMessage(const std::string& text_part) { dialogs_.ExpectMessage(text_part, mrOk); }

  TApplication application_;
  TScriptedDialogs dialogs_;
  test::TDataStorage storage_;
  TUnitManager manager_;
};

TEST_F(UnitManagerTest, LoadsTheBaseUnitsAndKeepsTheFirstOfAName) {
  Load(storage_.FixturePath("units/Units.stx"));
  EXPECT_EQ(dialogs_.Verify(), "");
  EXPECT_EQ(manager_.GetBaseUnitCount(), 2);
  const TBaseUnit* length = manager_.GetBaseUnit("length");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length->Caption(), "Length");
  ASSERT_EQ(length->GetDisplayUnitCount(), 3);
  EXPECT_EQ(length->GetDisplayUnit(0).Name, "m");
  EXPECT_EQ(length->GetDisplayUnit(1).Name, "mm");
  const TDisplayUnit& inch = length->GetDisplayUnit(2);
  EXPECT_EQ(inch.Name, "in");
  EXPECT_EQ(inch.UnitSystem, "Imperial");
  EXPECT_EQ(inch.Scale, 39.37007874015748);

  const TDisplayUnit* millimetre = length->FindDisplayUnit("MM");
  ASSERT_NE(millimetre, nullptr);
  EXPECT_EQ(millimetre->Name, "mm");
  EXPECT_EQ(millimetre->ToDisplay(0.0125), 12.5);
  // Multiplying and then dividing by the scale may change the last bits, so the round trip is
  // compared within a tolerance.
  EXPECT_DOUBLE_EQ(inch.FromDisplay(inch.ToDisplay(0.3)), 0.3);
  EXPECT_EQ(length->FindDisplayUnit("km"), nullptr);
  EXPECT_EQ(manager_.GetBaseUnit("Time")->GetDisplayUnit(1).Name, "ms");
  EXPECT_EQ(manager_.GetBaseUnit("Speed"), nullptr);
}

// Time has the scale 1, an integer where a real is needed, so its base unit is dropped whole and
// Speed after it is not reached. Length was already added and stays, hence a count of 1.
TEST_F(UnitManagerTest, ABadEntryEndsTheLoadWithOneMessageAndKeepsTheUnitsBeforeIt) {
  const std::string path = storage_.WriteFile("Units.stx", R"([D /BaseUnitsArr [A
    [D /Name 'Length' /Caption 'Length' /DisplayUnits [A
      [D /Name 'm' /Offset 0.0 /Scale 1.0 /UnitSystem 'SI']]]
    [D /Name 'Time' /Caption 'Time' /DisplayUnits [A
      [D /Name 's' /Offset 0.0 /Scale 1 /UnitSystem 'SI']]]
    [D /Name 'Speed' /Caption 'Speed' /DisplayUnits [A]]
  ]])");
  ExpectMessage("Invalid class typecast");
  Load(path);
  EXPECT_EQ(dialogs_.Verify(), "");
  EXPECT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(manager_.GetBaseUnitCount(), 1);
  EXPECT_NE(manager_.GetBaseUnit("Length"), nullptr);
}

TEST_F(UnitManagerTest, AMissingOrEmptyTableLoadsNothing) {
  ExpectMessage("not found");
  Load(storage_.FixturePath("units/Missing.stx"));
  ExpectMessage("Invalid class typecast");  // not a dictionary
  Load(storage_.WriteFile("List.stx", "[A]"));
  // A dictionary without BaseUnitsArr loads without a message, unlike the two tables before it.
  Load(storage_.WriteFile("Empty.stx", "[D /Version 1]"));
  EXPECT_EQ(dialogs_.Verify(), "");
  EXPECT_EQ(manager_.GetBaseUnitCount(), 0);
}

TEST_F(UnitManagerTest, TheUnitSystemIsSIUntilSet) {
  EXPECT_EQ(manager_.UnitSystem(), usSI);
  manager_.SetUnitSystem(usImperial);
  EXPECT_EQ(manager_.UnitSystem(), usImperial);
}

// 5 * 0.0 + 1.0 is 1.0, but the way back divides 2 - 1 by 0. The table still loads; the error
// comes at FromDisplay.
TEST_F(UnitManagerTest, AZeroScaleCannotBeUndone) {
  Load(storage_.WriteFile("Units.stx", R"([D /BaseUnitsArr [A
    [D /Name 'Flag' /Caption 'Flag' /DisplayUnits [A
      [D /Name 'off' /Offset 1.0 /Scale 0.0 /UnitSystem 'SI']]]]])"));
  const TDisplayUnit& off = manager_.GetBaseUnit("Flag")->GetDisplayUnit(0);
  EXPECT_EQ(off.ToDisplay(5), 1.0);
  EXPECT_EQ(test::MessageOf([&] { off.FromDisplay(2); }), "Floating point division by zero");
}

}  // namespace
}  // namespace tav
