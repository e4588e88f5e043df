/*
 * Checks how a section keeps its variables in order, finds, copies and deletes them, and how it is
 * deleted itself. Deletion has two steps: the call marks the objects, and they go in the update
 * that RunReady runs, after which references to them must not be used. The deletion tests
 * therefore call RunReady once beforehand, to settle the additions they made.
 */
#include "data/variables/dir_item.h"

#include <gtest/gtest.h>

#include "data/variables/var_item.h"
#include "device/model/model_item.h"
#include "script/composites/sl_dictionary.h"
#include "tests/data/variables/variable_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

class DirItemTest : public test::VariableFixture {
 protected:
  std::vector<std::string> Names(const TDirItem& section) const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < section.GetVarCount(); ++i) names.push_back(section.GetVarName(i));
    return names;
  }
};

TEST_F(DirItemTest, VariablesAreAppendedOrInsertedAfterAPosition) {
  TDirItem& section = UserDefined();
  // The number is the position to insert after: 0 puts B behind A and before C. -1 appends, and so
  // does 7, which lies beyond the three variables held by then.
  TVarItem& a = section.AddVarItem("", "A", vkUserDefined, -1, "UInt8");
  section.AddVarItem("", "C", vkUserDefined, -1, "UInt16");
  section.AddVarItem("", "B", vkUserDefined, 0, "SInt48");
  section.AddVarItem("", "D", vkUserDefined, 7, "UInt8");
  EXPECT_EQ(Names(section), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(a.VarType(), "UInt8");
  EXPECT_EQ(&a.Section(), &section);
  EXPECT_EQ(section.GetVarItem(1).VarType(), "SInt48");
  EXPECT_EQ(test::MessageOf([&] { section.AddVarItem("", "E", vkUserDefined, -1, "Bogus"); }),
            "TVariableManager.GetVariableClass: variable class with name Bogus doesn't exist");
  // Index 4 is out of bounds with four variables held, which also shows that the failed AddVarItem
  // before it left nothing behind.
  EXPECT_EQ(test::MessageOf([&] { section.GetVarItem(4); }),
            "TDirItem.GetVarItem: index out of bounds");
  EXPECT_EQ(test::MessageOf([&] { section.GetVarName(-1); }),
            "TDirItem.GetVarName: VarIndex out of bounds");
}

TEST_F(DirItemTest, VariablesAreFoundByKeyAndUPID) {
  TVarItem& speed = AddDevice("SInt16", "/Caption 'Speed' /UPID 1234 /DEVICE_UPID 4660");
  TVarItem& again = AddDevice("UInt16", "/Caption 'Speed again' /UPID 1235 /DEVICE_UPID 4660");
  EXPECT_EQ(DriveSection().FindVarItem("1235"), &again);
  // FindVarItemByUPID compares DEVICE_UPID, which both variables have as 4660, and returns the one
  // added first; FindVarItem takes the UPID as a text.
  EXPECT_EQ(DriveSection().FindVarItemByUPID(4660), &speed);
  EXPECT_EQ(DriveSection().FindVarItemByUPID(1234), nullptr);
  EXPECT_EQ(DriveSection().FindVarItem("4660"), nullptr);
}

TEST_F(DirItemTest, ACopyTakesTheSourcesDefinitionButNotItsValue) {
  TVarItem& source =
      AddDevice("SInt32", "/Caption 'Speed' /UPID 1234 /UUID 1 /AdditionalFunction 'UPIDSCALE:77'");
  source.Properties().AddInfoText("English", "How fast.");
  // Gives the source a value, so that the invalid copy proves the value was left out.
  source.SetValueText("00000005");
  TDirItem& mine = Service().CreateDir("Mine", "Mine", vkUserDefined, 3);
  TVarItem& copy = mine.CopyVarItem(source);
  // The kind comes from the source, although the section itself is vkUserDefined.
  EXPECT_EQ(copy.Kind(), vkDevice);
  EXPECT_EQ(copy.Name(), "Speed");
  EXPECT_EQ(copy.GetKey(), "1234");
  EXPECT_EQ(copy.VarType(), "SInt32");
  EXPECT_EQ(copy.DeviceUPID(), 1234);
  EXPECT_EQ(copy.UUID(), 1);
  EXPECT_TRUE(copy.UPIDScale());
  EXPECT_EQ(copy.UPIDScaleUPID(), 77);
  EXPECT_EQ(copy.Properties().GetInfoText("English"), "How fast.");
  EXPECT_FALSE(copy.IsValid());
  EXPECT_EQ(&copy.Section(), &mine);
}

TEST_F(DirItemTest, VariablesDroppedAllAtOnceLiveUntilTheListenersWereTold) {
  TVarItem& first = AddUser("UInt16", "/Caption 'First'");
  AddUser("UInt16", "/Caption 'Second'");
  RunReady();
  std::vector<std::string> told;
  Service().AddListener([&](TDeviceService&) {
    // Reads the variable after its section has dropped it, which works because it lives until the
    // listeners were told. One entry for two variables shows a single notification.
    told.push_back(first.Name() + (first.TestState(vsDeleted) ? " deleted" : ""));
  });
  UserDefined().DeleteAllVariables();
  EXPECT_EQ(UserDefined().GetVarCount(), 0);
  RunReady();
  EXPECT_EQ(told, (std::vector<std::string>{"First deleted"}));
}

TEST_F(DirItemTest, ADeletedSectionGoesAtTheNextUpdateProcedure) {
  TDirItem& mine = Service().CreateDir("Mine", "Mine", vkUserDefined, 3);
  TVarItem& item = mine.AddVarItem("", "A", vkUserDefined, -1, "UInt8");
  // Settles the creation of the section, so that the vcSections change seen below comes from
  // Delete.
  RunReady();
  mine.Delete();
  EXPECT_TRUE(mine.IsDeleted());
  EXPECT_TRUE(item.TestState(vsDeleted));
  EXPECT_TRUE(Service().HasChange(vcSections));
  EXPECT_EQ(Service().GetDirCount(), 2);
  RunReady();
  EXPECT_EQ(Service().GetDirCount(), 1);
  EXPECT_FALSE(Service().HasChange(vcSections));
  EXPECT_EQ(Service().ModelItem().GetChildCount(), 1);
}

TEST_F(DirItemTest, ASectionShowsItsCaptionAndHelpTexts) {
  TDirItem& section = Service().CreateDir("200", "Drive:Motor", vkDevice, 0x45);
  section.LoadHelpTexts(As<TSLDictionary>(
      storage_.Decode("[D /HelpTextDict [D /English 'The motor.' /German '']]").Get()));
  TPropertyList& list = section.Properties();
  EXPECT_EQ(list.Title, "Variable Section");
  ASSERT_EQ(list.GetPropertyCount(), 1);
  EXPECT_EQ(list.GetProperty(0).GetValue(section), "Drive:Motor");
  EXPECT_TRUE(list.GetProperty(0).IsReadOnly());
  // One info text is held for the two languages given, and asking for German yields the English
  // one.
  EXPECT_EQ(list.GetInfoCount(), 1);
  EXPECT_EQ(list.GetInfoText("German"), "The motor.");
}

}  // namespace
}  // namespace tav
