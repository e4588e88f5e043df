/*
 * Checks the variable manager and the variable client without a device. The manager's tests cover
 * the registry of variable classes, the table of type codes and captions, and the display settings
 * loaded from script text; the free mask functions for user levels are checked beside them. Each
 * test builds its own objects, so no state passes between them. Failures are compared by their
 * full message text, which makes the wording part of what is tested.
 */
#include "data/variables/variable_manager.h"

#include <gtest/gtest.h>

#include "data/variables/register_variable_classes.h"
#include "data/variables/variable_client.h"
#include "script/composites/sl_dictionary.h"
#include "tests/data/data_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

TEST(VariableManagerTest, TheClassesAreRegisteredByTheirTypeNames) {
  TVariableManager manager;
  RegisterVariableClasses(manager);
  // The names are in mixed case on purpose: lookup ignores case, so "sint8" and "UINT16" find
  // their classes.
  for (const char* name : {"UInt8", "sint8", "UINT16", "SInt16", "UInt32", "SInt32", "UInt48",
                           "SInt48", "Bool", "BOOL16", "String", "TavFloat", "FloatIEEE754",
                           "EnumDir16", "enumdir8"}) {
    EXPECT_TRUE(manager.GetVariableClass(name)) << name;
  }
  EXPECT_EQ(test::MessageOf([&] { manager.GetVariableClass("Bogus"); }),
            "TVariableManager.GetVariableClass: variable class with name Bogus doesn't exist");
  // Registration ignores case as well, so "uint8" collides with the existing "UInt8".
  EXPECT_EQ(test::MessageOf(
                [&] { manager.RegisterVariableClass(manager.GetVariableClass("UInt8"), "uint8"); }),
            "TVariableManager.RegisterVariableClass: variable class with name uint8 already "
            "registered");
}

TEST(VariableManagerTest, TypeKeywordsHaveCodesAndCaptions) {
  const struct {
    const char* keyword;
    int32_t code;
    const char* caption;
  } kTypes[] = {
      {"SINT16", 1, "SInt16"},
      {"uint16", 2, "UInt16"},
      {"SInt32", 3, "SInt32"},
      {"UINT32", 4, "UInt32"},
      {"SINT48", 5, "SInt48"},
      {"UINT48", 6, "UInt48"},
      {"BOOL16", 7, "Bool16"},
      {"STRING", 8, "String"},
      {"TAVFLOAT", 9, "TavFloat"},
      {"BOOL", 10, "Bool"},
      {"SINT8", 11, "SInt8"},
      {"UINT8", 12, "UInt8"},
      {"ENUMDIR16", 13, "UInt16 Enumerator"},
      {"ENUMCHILD16", 14, "EnumChild16"},
      {"ENUMDIR8", 15, "UInt8 Enumerator"},
      {"ENUMCHILD8", 16, "EnumChild8"},
      {"FloatIEEE754", 17, "FloatIEEE754"},
      {"DIRECTORY", 0, "NotDef"},
      {"", 0, "NotDef"},
  };
  // Captions are not keywords: code 13 comes from ENUMDIR16 but reads "UInt16 Enumerator". An
  // unknown keyword gives code 0, whose caption is "NotDef".
  for (const auto& type : kTypes) {
    EXPECT_EQ(TVariableManager::GetVarTypeCode(type.keyword), type.code) << type.keyword;
    EXPECT_EQ(TVariableManager::GetVarTypeCaption(type.code), type.caption) << type.keyword;
  }
  // 18 is the first code past the table.
  EXPECT_EQ(TVariableManager::GetVarTypeCaption(18), "NotDef");
}

TEST(VariableManagerTest, UserLevelsSeeAndWriteWhatTheLevelsBelowThemDo) {
  const struct {
    int32_t level;
    uint8_t visible;
    // Each step up keeps the bits of the level below and adds one: visible goes 0x40, 0x41, 0x45,
    // 0x55 and write goes 0x00, 0x02, 0x0A, 0x2A. Levels 0 and 2 are not among these steps and get
    // no rights at all.
    uint8_t write;
  } kLevels[] = {{1, 0x40, 0x00},  {3, 0x41, 0x02}, {7, 0x45, 0x0A},
                 {15, 0x55, 0x2A}, {0, 0, 0},       {2, 0, 0}};
  for (const auto& level : kLevels) {
    EXPECT_EQ(VariableVisibleMask(level.level), level.visible) << level.level;
    EXPECT_EQ(VariableWriteMask(level.level), level.write) << level.level;
  }
}

TEST(VariableManagerTest, DisplayInfoGivesDetailsAndTheFirstSevenWidths) {
  test::TDataStorage storage;
  TVariableManager manager;
  // Without a DisplayInfo entry the load succeeds and the defaults remain, here a width of 50.
  manager.LoadDisplayInfo(As<TSLDictionary>(storage.Decode("[D /Other 1]").Get()));
  EXPECT_FALSE(manager.ShowDetails);
  EXPECT_EQ(manager.GetColumnWidth(6), 50);

  manager.LoadDisplayInfo(As<TSLDictionary>(
      storage
          .Decode("[D /DisplayInfo [D /ShowDetails #1 /WidthsArray [A [D /Width 10] [D /Width 11] "
                  "[D /Width 12] [D /Width 13] [D /Width 14] [D /Width 15] [D /Width 16] "
                  "[D /Width 17]]]]")
          .Get()));
  EXPECT_TRUE(manager.ShowDetails);
  // Eight widths were given, but the manager takes seven: index 6 has 16, and the eighth, 17, is
  // dropped.
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(manager.GetColumnWidth(i), 10 + i);
  EXPECT_EQ(test::MessageOf([&] { manager.GetColumnWidth(7); }),
            "TVariableManager.GetColumnWidth: index 7 out of range");
}

TEST(VariableClientTest, KeepsEightColumnWidths) {
  TVariableClient client;
  EXPECT_FALSE(client.ShowDetails);
  // The client has one column more than the manager, so index 7 is valid here and 8 is the first
  // one refused.
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(client.GetColumnWidth(i), 50);
  client.SetColumnWidth(7, 120);
  EXPECT_EQ(client.GetColumnWidth(7), 120);
  EXPECT_EQ(test::MessageOf([&] { client.SetColumnWidth(8, 1); }),
            "TVariableClient.SetColumnWidth: index 8 out of range");
  EXPECT_EQ(test::MessageOf([&] { client.GetColumnWidth(-1); }),
            "TVariableClient.GetColumnWidth: index -1 out of range");
}

}  // namespace
}  // namespace tav
