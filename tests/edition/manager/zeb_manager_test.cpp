/*
 * Loads edition files into a TZebManager and checks its look-ups, copies and error texts. Messages
 * that a load raises land in boxes_ through the message handler, so a test can tell a key that is
 * merely absent (null, no box) from a load that failed (null, one box). Look-ups that throw are
 * turned into text by ErrorOf. The message handler and ProgramLanguages are global, which is why
 * the fixture puts both back.
 */
#include "edition/manager/zeb_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/language/program_languages.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"
#include "tests/data/data_test_support.h"

namespace tav {
namespace {

class ZebManagerTest : public testing::Test {
 protected:
  ZebManagerTest() {
    // Each box is answered with OK at once, as nobody is there to press it, and its text is kept
    // for the test.
    SetMessageDlgHandler([this](const std::string& text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) {
      boxes_.push_back(text);
      return static_cast<int>(mrOk);
    });
  }
  ~ZebManagerTest() override {
    // The handler holds this fixture's address, so it must be gone before the members are
    // destroyed.
    SetMessageDlgHandler(nullptr);
    // SetLanguage writes to this global; without the reset a language set in one test would reach
    // the next.
    ProgramLanguages = {};
  }

  static std::string Fixture(const std::string& name) {
    return test::TDataStorage::FixturePath("edition/manager/" + name);
  }
  // A file of the edition's data that the program ships.
  static std::string Shipped(const std::string& name) {
    return test::TDataStorage::ShippedPath("Archives/ObjectLoader.sla/" + name);
  }
  // An empty result means that nothing was thrown, so a comparison with a message also fails where
  // the action succeeds. Exceptions not derived from std::exception pass through.
  static std::string ErrorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }

  test::TDataStorage storage_;
  std::vector<std::string> boxes_;
  TZebManager manager_;
};

TEST_F(ZebManagerTest, TheShippedFilesHoldTheFiveCommandsTheTextsVendorDataAndMotors) {
  manager_.LoadCommands(Shipped("ZebCmdDef.stx"));
  manager_.LoadLanguages(Shipped("ZebLangDef.stx"));
  manager_.LoadVendorInfo(Shipped("ZebVendorInfo.stx"));
  manager_.LoadMotorTypes(Shipped("ZebMotData.stx"));
  EXPECT_TRUE(boxes_.empty()) << testing::PrintToString(boxes_);
  for (const char* name : {"NOP", "AbsMove", "RelMove", "PressToPos", "AnTrigPos"}) {
    SCOPED_TRACE(name);
    const TRef<TSLRecord> record = manager_.NewCommandRecord(name);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetTypeName(), name);
    EXPECT_TRUE(record->Exists("Caption"));
    EXPECT_TRUE(manager_.GetCommand(manager_.IndexOfCommand(name)).Exists("ParArray"));
  }
  EXPECT_EQ(manager_.GetCommandCount(), 5);
  EXPECT_EQ(manager_.FindLanguage("English")->GetString("TeachButton"), "Teach");
  ASSERT_NE(manager_.CompanyInfos(), nullptr);
  EXPECT_EQ(As<TSLArray>(manager_.CompanyInfos()->GetObjWithName("Contacts")).GetCount(), 3);
  EXPECT_EQ(manager_.ProductInfos()->GetString("ProductVersion"), "1.0");
  EXPECT_DOUBLE_EQ(manager_.GetForceConst(3), 24.0);
}

TEST_F(ZebManagerTest, LookUpsCompareValuesExactlyAndKeysInAnyCase) {
  manager_.LoadLanguages(Fixture("languages.stx"));
  manager_.LoadCommands(Fixture("commands.stx"));
  EXPECT_TRUE(boxes_.empty()) << testing::PrintToString(boxes_);
  ASSERT_EQ(manager_.GetLanguageCount(), 3);
  // The case must match exactly: "german" is found and "German" is not. The titles tell which
  // entry is given, which the name alone could not where two entries share it.
  const struct {
    const char* name;
    const char* title;  // nullptr: none found
  } languages[] = {
      {"English", "second English"},
      {"english", nullptr},
      {"german", "lower-case German"},
      {"German", nullptr},
  };
  for (const auto& c : languages) {
    SCOPED_TRACE(c.name);
    TSLDictionary* found = manager_.FindLanguage(c.name);
    if (!c.title) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->GetString("Title"), c.title);
    }
  }
  // For a command the first match counts: "NOP" is index 0, although index 2 is captioned "Second
  // NOP". A name that is not found gives -1, not an exception.
  EXPECT_EQ(manager_.IndexOfCommand("NOP"), 0);
  EXPECT_EQ(manager_.IndexOfCommand("nop"), -1);
  EXPECT_EQ(manager_.IndexOfCommand("PressToPos"), 3);
  EXPECT_EQ(manager_.GetCommand(2).GetString("CmdCaption"), "Second NOP");
  // An index outside the list comes back as the array's own exception with the index in its text,
  // unlike the motor getters, which name themselves.
  EXPECT_EQ(ErrorOf([&] { manager_.GetCommand(5); }),
            "TSLArray.ObjectAtIndex: no object to fetch at index 5");
  EXPECT_EQ(ErrorOf([&] { manager_.GetLanguage(-1); }),
            "TSLArray.ObjectAtIndex: no object to fetch at index -1");
}

TEST_F(ZebManagerTest, ANewCommandRecordIsAnIndependentCopyOfTheTemplate) {
  manager_.LoadCommands(Fixture("commands.stx"));
  // An unknown command gives an empty reference, so callers must test the result before using it.
  EXPECT_FALSE(manager_.NewCommandRecord("Jump"));
  const TRef<TSLRecord> first = manager_.NewCommandRecord("AbsMove");
  const TRef<TSLRecord> second = manager_.NewCommandRecord("AbsMove");
  ASSERT_TRUE(first && second);
  // Changes to the first copy may show neither in the second nor in the stored CmdRec; otherwise
  // editing one table row would alter every later new command.
  first->SetInteger("Value", 9);
  first->SetString("Caption", "changed");
  EXPECT_EQ(second->GetInteger("Value"), 2500);
  EXPECT_EQ(second->GetString("Caption"), "abs");
  const auto& stored = As<TSLRecord>(manager_.GetCommand(1).GetObjWithName("CmdRec"));
  EXPECT_EQ(stored.GetInteger("Value"), 2500);
  EXPECT_EQ(manager_.NewCommandRecord("NOP")->GetString("Caption"), "nop");
}

TEST_F(ZebManagerTest, TheKeptValuesOutliveTheFileAndAMissingKeyStaysAbsent) {
  manager_.LoadVendorInfo(Fixture("vendor.stx"));
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(manager_.CompanyInfos(), nullptr);
  ASSERT_NE(manager_.ProductInfos(), nullptr);
  EXPECT_EQ(manager_.ProductInfos()->GetString("ProductName"), "Zeb");
  ASSERT_NE(manager_.ViewFlags(), nullptr);
  // A file that lacks the wanted key loads without a message. The list is then null, yet the count
  // and the look-up still answer, with 0 and -1.
  manager_.LoadCommands(Fixture("vendor.stx"));
  EXPECT_EQ(manager_.Commands(), nullptr);
  EXPECT_EQ(manager_.GetCommandCount(), 0);
  EXPECT_EQ(manager_.IndexOfCommand("NOP"), -1);
  EXPECT_EQ(manager_.FindLanguage("English"), nullptr);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ZebManagerTest, AFileThatFailsShowsOneBoxAndLeavesItsFieldsAbsent) {
  // The load catches the exception itself and shows its text, so the caller learns of the failure
  // only by the null getter.
  manager_.LoadMotorTypes(Fixture("missing.stx"));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("GetObject: object with name '"), std::string::npos) << boxes_[0];
  manager_.LoadCommands(Fixture("not_a_dictionary.stx"));
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1], "Invalid class typecast");
  EXPECT_EQ(manager_.MotorTypes(), nullptr);
  EXPECT_EQ(manager_.Commands(), nullptr);
}

TEST_F(ZebManagerTest, MotorTypesCountFromOneAndAnOutsideTypeNamesItself) {
  manager_.LoadMotorTypes(Fixture("motors.stx"));
  EXPECT_DOUBLE_EQ(manager_.GetMaxCurrent(1), 2.5);
  EXPECT_DOUBLE_EQ(manager_.GetPhaseRes(1), 11.0);
  EXPECT_DOUBLE_EQ(manager_.GetForceConst(2), 12.0);
  // Type 2 exists, as its force constant reads 12.0, but its current has the wrong class: that
  // gives the typecast error, not "no motor type".
  EXPECT_EQ(ErrorOf([&] { manager_.GetMaxCurrent(2); }), "Invalid class typecast");
  EXPECT_EQ(ErrorOf([&] { manager_.GetMaxCurrent(0); }),
            "TZebManager.GetMaxCurrent: no motor type 0");
  EXPECT_EQ(ErrorOf([&] { manager_.GetPhaseRes(3); }), "TZebManager.GetPhaseRes: no motor type 3");
  // With no motor file loaded, type 1 is reported like a number outside the list.
  TZebManager empty;
  EXPECT_EQ(ErrorOf([&] { empty.GetForceConst(1); }),
            "TZebManager.GetForceConst: no motor type 1");
}

TEST_F(ZebManagerTest, TheLanguageIsTheProgramsOwn) {
  // The name is stored without a look at the loaded languages: none is loaded here. The second
  // half changes the global directly, which shows that the manager keeps no copy.
  manager_.SetLanguage("Klingon");
  EXPECT_EQ(ProgramLanguages.Language, "Klingon");
  ProgramLanguages.Language = "German";
  EXPECT_EQ(manager_.Language(), "German");
}

}  // namespace
}  // namespace tav
