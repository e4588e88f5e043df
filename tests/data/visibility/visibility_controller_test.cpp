/*
 * Loads visibility flags from script text and checks how computed flags are ordered, evaluated and
 * reported when they are wrong. A test loads one or more modules into a controller, sets the plain
 * flags by hand, calls CalculateAll and reads the computed ones. Errors fall into two groups: bad
 * names, types and references are raised by LoadFlags, while equations whose stack does not work
 * out are raised by CalculateAll.
 */
#include "data/visibility/visibility_controller.h"

#include <gtest/gtest.h>

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "tests/data/data_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

class VisibilityControllerTest : public testing::Test {
 protected:
  // Loads the module definition written as script text.
  void Load(const std::string& text) {
    // The decoded object is held by a temporary reference, which lasts until the end of this
    // statement and so covers the whole LoadFlags call.
    controller_.LoadFlags(As<TSLDictionary>(storage_.Decode(text).Get()));
  }
  // The message of loading a module whose flags are the given entries.
  std::string LoadFailure(const std::string& entries) {
    return test::MessageOf([&] { Load("[D /VisibilityFlags [A " + entries + "]]"); });
  }
  uint8_t Value(const std::string& name) { return controller_.GetFlag(name).Value; }

  test::TDataStorage storage_;
  TVisibilityController controller_;
};

TEST_F(VisibilityControllerTest, ComputedFlagsFollowTheFlagsTheyName) {
  const auto& modules = As<TSLArray>(storage_.LoadFixture("visibility/modules.stx").Get());
  controller_.LoadFlags(As<TSLDictionary>(modules.GetObjAtIndex(0)));
  EXPECT_EQ(controller_.GetFlag("ShowAdv").Level(), 0);
  EXPECT_EQ(controller_.GetFlag("ShowExp").Level(), 0);
  EXPECT_EQ(controller_.GetFlag("NotBoth").Level(), 1);
  const struct {
    uint8_t advanced, expert, not_both;
  } cases[] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
  // NotBoth drops to 0 just for 1 and 1. The lower-case "showexp" reaches the same flag as
  // "ShowExp", so lookup ignores case.
  for (const auto& c : cases) {
    controller_.GetFlag("ShowAdv").Value = c.advanced;
    controller_.GetFlag("showexp").Value = c.expert;
    controller_.CalculateAll();
    EXPECT_EQ(Value("NotBoth"), c.not_both) << int{c.advanced} << int{c.expert};
  }

  TVisibilityFlag& advanced = controller_.GetFlag("ShowAdv");
  // A second load adds to the flags already there. The address taken before it must stay the same,
  // so references to flags may be kept across loads.
  controller_.LoadFlags(As<TSLDictionary>(modules.GetObjAtIndex(1)));
  EXPECT_EQ(controller_.GetFlagCount(), 5);
  EXPECT_EQ(&controller_.GetFlag("SHOWADV"), &advanced);
  EXPECT_EQ(controller_.GetFlag("Late").Level(), 0);
  // Early names Late and ShowAdv, both at level 0, and therefore sits one level above them.
  EXPECT_EQ(controller_.GetFlag("Early").Level(), 1);
  // The five flags are spread over levels 0 and 1, yet the count is 1: level 0, which needs no
  // calculation, is not counted.
  EXPECT_EQ(controller_.LevelCount(), 1);
  const std::vector<TVisibilityFlag*> early_names = {&controller_.GetFlag("Late"), &advanced};
  EXPECT_EQ(controller_.GetFlag("Early").References(), early_names);

  // The loop above ended with both plain flags at 1. After the reset ShowAdv alone is set, so
  // NotBoth comes out as 1 again.
  controller_.ClearAll();
  advanced.Value = 1;
  controller_.CalculateAll();
  EXPECT_EQ(Value("Early"), 1);
  EXPECT_EQ(Value("NotBoth"), 1);
}

// Follows the cycle a caller runs: store the values, calculate, and repeat until Unchanged holds.
// The first round turns On and Shown to 1 and so differs from the stored zeros; the second stores
// those values, calculates the same ones and ends the cycle.
TEST_F(VisibilityControllerTest, TheEvaluationCycleEndsOnceNothingChanges) {
  Load(R"([D /VisibilityFlags [A [D /Type 'B' /Name 'On'] [D /Type 'B' /Name 'Ready']
      [D /Type 'C' /Name 'Shown' /Equation [A 'On' 'Ready' '#']]]])");
  // A controller without flags counts as unchanged even before any StoreValues.
  EXPECT_TRUE(TVisibilityController().Unchanged());
  controller_.ClearAll();
  controller_.StoreValues();
  controller_.GetFlag("On").Value = 1;  // as a Boolean parameter sets it
  controller_.CalculateAll();
  EXPECT_FALSE(controller_.Unchanged());
  controller_.StoreValues();
  controller_.CalculateAll();
  EXPECT_TRUE(controller_.Unchanged());
  EXPECT_EQ(Value("Shown"), 1);
  controller_.ClearAll();
  EXPECT_EQ(Value("Shown"), 0);
}

// A definition that lacks the VisibilityFlags entry is accepted and is not an error.
TEST_F(VisibilityControllerTest, AModuleWithoutFlagsAddsNothing) {
  Load("[D /Name 'Base']");
  EXPECT_EQ(controller_.GetFlagCount(), 0);
}

// A computed flag is already in the list when its equation is resolved, so it still counts after a
// bad equation. An entry with an unknown type, an unknown name or a duplicate name is not added.
TEST_F(VisibilityControllerTest, ABadDefinitionRaisesAndKeepsTheFlagsAddedBeforeIt) {
  std::string many_names;
  // 241 is one more than an equation may name. The expected 242 flags are these 241 plus "All"
  // itself.
  for (int i = 0; i < 241; ++i) {
    many_names += "[D /Type 'B' /Name 'F" + std::to_string(i) + "']";
  }
  std::string equation_of_241;
  for (int i = 0; i < 241; ++i) equation_of_241 += " 'F" + std::to_string(i) + "'";
  const struct {
    std::string entries;
    std::string message;
    int32_t flags_after;
  } cases[] = {
      {"[D /Type 'B' /Name 'Aa'] [D /Type 'C' /Name 'Self' /Equation [A 'Aa' 'Self' '&']]",
       "TVisibilityController.SetupCalcOrder: circular references", 2},
      {"[D /Type 'C' /Name 'Ping' /Equation [A 'Pong']] "
       "[D /Type 'C' /Name 'Pong' /Equation [A 'Ping']]",
       "TVisibilityController.SetupCalcOrder: circular references", 2},
      {"[D /Type 'B' /Name 'Aa'] [D /Type 'I' /Name 'Unknown']",
       "visibility flag with name 'Unknown' not found", 1},
      {"[D /Type 'B' /Name 'Aa'] [D /Type 'C' /Name 'Cc' /Equation [A 'Aa' 'a' '&']]",
       "undefined command token: a", 2},
      {"[D /Type 'C' /Name 'Cc' /Equation [A 'Nowhere']]",
       "visibility flag with name 'Nowhere' not found", 1},
      {"[D /Type 'B' /Name 'Aa'] [D /Type 'X' /Name 'Xy']",
       "unknow visibility flag type 'X' for 'Xy'", 1},
      {"[D /Type 'B' /Name 'ShowAdv'] [D /Type 'B' /Name 'showadv']",
       "String list does not allow duplicates", 1},
      {"[D /Type '' /Name 'Empty']", "unknow visibility flag type '' for 'Empty'", 0},
      {"[D /Type 'B']", "Name", 0},
      {many_names + "[D /Type 'C' /Name 'All' /Equation [A" + equation_of_241 + "]]",
       "TVisibilityFlag.SetEquation: more than 240 flags in equation", 242},
  };
  for (const auto& c : cases) {
    // A fresh controller for each case, because a failed load keeps its flags and would spoil the
    // next count.
    TVisibilityController controller;
    const std::string message = test::MessageOf([&] {
      controller.LoadFlags(
          As<TSLDictionary>(storage_.Decode("[D /VisibilityFlags [A " + c.entries + "]]").Get()));
    });
    // Searches for a part of the message, since a case such as "Name" gives just the telling word.
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(controller.GetFlagCount(), c.flags_after) << c.message;
  }
}

// Equations are in postfix order and load without complaint; the stack shows the fault on
// calculation. 31 names and 30 '&' leave exactly one result, while a 32nd name overflows. Two
// names without an operator leave two values, which is an error too. In the last case '!' takes
// one value and gives one back, so '#' finds a single operand and underflows.
TEST_F(VisibilityControllerTest, AnEquationThatCannotBeEvaluatedRaisesOnCalculation) {
  std::string names_31;
  std::string ands_30;
  for (int i = 0; i < 31; ++i) names_31 += " 'Aa'";
  for (int i = 0; i < 30; ++i) ands_30 += " '&'";
  const struct {
    std::string equation;
    const char* message;
  } cases[] = {
      {names_31 + ands_30, "(no error)"},
      {names_31 + " 'Aa'" + ands_30 + " '&'", "TBitStack.Push: stack overflow"},
      {" 'Aa' 'Aa'", "TVisibilityFlag.Calculate: error in equation"},
      {" '&'", "TBitStack.Pop: stack underflow"},
      {" 'Aa' '!' '!' '#'", "TBitStack.Pop: stack underflow"},
  };
  for (const auto& c : cases) {
    TVisibilityController controller;
    controller.LoadFlags(As<TSLDictionary>(
        storage_
            .Decode("[D /VisibilityFlags [A [D /Type 'B' /Name 'Aa'] [D /Type 'C' /Name 'Cc' "
                    "/Equation [A" +
                    c.equation + "]]]]")
            .Get()));
    controller.GetFlag("Aa").Value = 1;
    // MessageOf returns "(no error)" when nothing is raised, so the valid equation fits into the
    // same table.
    EXPECT_EQ(test::MessageOf([&] { controller.CalculateAll(); }), c.message) << c.equation;
  }
}

TEST_F(VisibilityControllerTest, ALaterModuleMayNameTheFlagsOfAnEarlierOne) {
  Load("[D /VisibilityFlags [A [D /Type 'B' /Name 'Base']]]");
  Load("[D /VisibilityFlags [A [D /Type 'C' /Name 'Derived' /Equation [A 'Base' '!']]]]");
  controller_.CalculateAll();
  // Base was never set and is 0, so its negation is 1.
  EXPECT_EQ(Value("Derived"), 1);
  // The name clashes with "Base" of the first module, so names must be unique across modules and
  // without regard to case.
  EXPECT_EQ(LoadFailure("[D /Type 'B' /Name 'base']"), "String list does not allow duplicates");
}

}  // namespace
}  // namespace tav
