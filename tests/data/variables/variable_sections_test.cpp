/*
 * Checks how the variable service turns the "VariableArray" records of a drive's modules into
 * sections, variables and enumerations. Small helpers write the records as script text with a
 * placeholder for each record type, and WithRecordTypes replaces the placeholders. StartWith
 * decodes the text, hands the modules to the stub module service and starts a new drive. The tests
 * then look at the sections, or at the error state and the log.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/variables/dir_item.h"
#include "data/variables/types/enum_var_item.h"
#include "tests/data/variables/section_texts.h"
#include "tests/data/variables/stub_services.h"
#include "script/composites/sl_array.h"
#include "tests/data/variables/variable_fixture.h"

namespace tav {
namespace {

// The records of a "VariableArray" share one set of fields; a record type is written out at its
// first use and named with "@" after, as description files do.
const char kFields[] = "/Caption '' /UPID 0 /Level 0 /Permission 0 /HelpTextDict [D] /ChildValue 0";

// The values must stay in the order of kFields, with 5 as the Permission. The braces mark the type
// for WithRecordTypes, so a caption or help text must not contain an opening brace.
std::string Record(const std::string& type, const std::string& caption, int upid, int level,
                   int child_value = 0, const std::string& help = "") {
  return "[R {" + type + "} [A '" + caption + "' " + std::to_string(upid) + " " +
         std::to_string(level) + " 5 [D " + help + "] " + std::to_string(child_value) + "]]";
}

std::string Directory(const std::string& caption, int upid, int level) {
  return Record("DIRECTORY", caption, upid, level, 0, "/English 'About " + caption + "' /French ''");
}

std::string Variable(const std::string& type, const std::string& caption, int upid) {
  return Record(type, caption, upid, 9);
}

// Children carry UPID 0; what tells them apart is the ChildValue in the last field.
std::string Child(const std::string& type, const std::string& caption, int value) {
  return Record(type, caption, 0, 9, value);
}

// The text with each "{TYPE}" made a record type.
std::string WithRecordTypes(std::string text) {
  std::set<std::string> defined;
  // Searching from the start each time is enough, because the text put in has no brace and so each
  // pass removes one placeholder.
  for (size_t at; (at = text.find('{')) != std::string::npos;) {
    const size_t end = text.find('}', at);
    const std::string type = text.substr(at + 1, end - at - 1);
    // insert reports true in second only for a type not met before. Two uses of {UINT8} thus
    // become "[D:UINT8 ...]" with the fields and then "@UINT8".
    const std::string definition =
        defined.insert(type).second ? "[D:" + type + " " + kFields + "]" : "@" + type;
    text.replace(at, end - at + 1, definition);
  }
  return text;
}

class VariableSectionsTest : public test::VariableFixture {
 protected:
  // A drive whose modules are these definitions in script text, started.
  TVariableService& StartWith(const std::vector<std::string>& modules) {
    // The count starts at 1 for the fixture's "BOX1", so the first drive opened here is "BOX2",
    // the name the error test expects.
    TDevice& device = Open("Drive", "SERVICE", "BOX" + std::to_string(++drives_));
    auto& module_service = dynamic_cast<test::TStubModuleService&>(device.GetService("ModuleService"));
    std::string all = "[A";
    for (const std::string& module : modules) all += " " + module;
    // All modules are decoded as one text, since a type defined in one module may be named with
    // "@" in a later one.
    const TRef<TSLObject> decoded = storage_.Decode(WithRecordTypes(all + "]"));
    const auto& definitions = As<TSLArray>(decoded.Get());
    for (int32_t i = 0; i < definitions.GetCount(); ++i) {
      // The modules must be in place before Start, as the variable service reads them while it
      // starts.
      module_service.Modules.push_back(
          TRef<TSLDictionary>(&As<TSLDictionary>(definitions.GetObjAtIndex(i))));
    }
    // The result is not checked here because one test expects a service in error; each test looks
    // at the service status itself.
    Start(device);
    return Service(device);
  }

  int drives_ = 1;
};

TEST_F(VariableSectionsTest, DirectoryRecordsNestTheirSectionsByLevel) {
  // "First" comes before any directory and so lands in "User Defined". A opens at level 1 and B at
  // 2; C, also at 2, ends B and becomes its sibling; D at 3 goes into C and receives "Deep".
  TVariableService& service = StartWith({"[D /VariableArray [A " +
                                         Variable("UINT16", "First", 100) +
                                         Directory("A", 10, 1) + Directory("B", 11, 2) +
                                         Directory("C", 12, 2) + Directory("D", 13, 3) +
                                         Variable("SINT48", "Deep", 101) + "]]"});
  ASSERT_EQ(service.GetServiceStatus(), ssStarted);
  EXPECT_EQ(test::SectionCaptions(service),
            (std::vector<std::string>{"User Defined", "A", "A:B", "A:C", "A:C:D"}));
  TDirItem& user = *service.FindDir("User Defined");
  EXPECT_EQ(user.Level(), 5);
  // "User Defined" has a level and permission of its own, while a section made from a record takes
  // both from it, such as 3 and 5 for D.
  EXPECT_EQ(user.Permission(), 255);
  EXPECT_EQ(test::VariableNames(user), (std::vector<std::string>{"First"}));
  // The key is the UPID as decimal text, which is also how sections are found: D has UPID 13 and
  // the key "13".
  EXPECT_EQ(user.GetVarItem(0).Key(), "100");
  TDirItem& deep = *service.FindDir("13");
  EXPECT_EQ(deep.Caption(), "A:C:D");
  EXPECT_EQ(deep.Kind(), vkDevice);
  EXPECT_EQ(deep.Level(), 3);
  EXPECT_EQ(deep.Permission(), 5);
  EXPECT_EQ(deep.Properties().GetInfoText("English"), "About D");
  EXPECT_EQ(test::VariableNames(deep), (std::vector<std::string>{"Deep"}));
  EXPECT_EQ(deep.GetVarItem(0).VarType(), "SINT48");
  EXPECT_EQ(deep.GetVarItem(0).DeviceUPID(), 101);
}

TEST_F(VariableSectionsTest, ChildrenJoinOnlyTheLastEnumerationOfTheirWidth) {
  // "Stray" is 16 bits wide but follows the 8-bit "Small". It is dropped and does not go back to
  // "Mode", because only the latest enumeration can take children. The BOOL16 record makes no
  // variable either.
  TVariableService& service = StartWith(
      {"[D /VariableArray [A " + Directory("A", 10, 1) + Variable("ENUMDIR16", "Mode", 200) +
       Child("ENUMCHILD16", "Off", 0) + Child("ENUMCHILD16", "On", 1) +
       Variable("ENUMDIR8", "Small", 201) + Child("ENUMCHILD16", "Stray", 2) +
       Child("ENUMCHILD8", "Tiny", 3) + Variable("BOOL16", "Ignored", 202) +
       Variable("BOOL", "Flag", 203) + "]]"});
  ASSERT_EQ(service.GetServiceStatus(), ssStarted);
  TDirItem& section = *service.FindDir("10");
  EXPECT_EQ(test::VariableNames(section), (std::vector<std::string>{"Mode", "Small", "Flag"}));
  const auto& mode = dynamic_cast<TEnumDirVarItem&>(section.GetVarItem(0));
  ASSERT_EQ(mode.Children().size(), 2u);
  EXPECT_EQ(mode.Children()[1].Caption, "On");
  const auto& small = dynamic_cast<TEnumDirVarItem&>(section.GetVarItem(1));
  ASSERT_EQ(small.Children().size(), 1u);
  EXPECT_EQ(small.Children()[0].Value, 3);
}

TEST_F(VariableSectionsTest, AModuleWithoutVariablesIsSkipped) {
  const std::string flag = "/VisibilityFlags [A [D /Type 'B' /Name 'Third']]";
  // The empty dictionary in the middle must not stop the third module from loading. "Three" names
  // its type with "@", as "One" in the first module already defined UINT8.
  TVariableService& service =
      StartWith({"[D /VariableArray [A " + Variable("UINT8", "One", 1) + "]]", "[D]",
                 "[D " + flag + " /VariableArray [A " + Directory("T", 30, 1) +
                     Variable("UINT8", "Three", 3) + "]]"});
  ASSERT_EQ(service.GetServiceStatus(), ssStarted);
  EXPECT_EQ(test::SectionCaptions(service), (std::vector<std::string>{"User Defined", "T"}));
  EXPECT_EQ(test::VariableNames(*service.FindDir("30")), (std::vector<std::string>{"Three"}));
  EXPECT_EQ(service.Visibility().GetFlagCount(), 1);
}

TEST_F(VariableSectionsTest, ARecordWithoutAKeyEndsTheStartInError) {
  // Written out by hand because Record would supply all the fields; this type has no Level.
  const std::string broken = "[R [D:UINT16 /Caption '' /UPID 0] [A 'NoLevel' 7]]";
  TVariableService& service =
      StartWith({"[D /VariableArray [A " + Variable("UINT8", "One", 1) + broken + "]]"});
  EXPECT_EQ(service.GetServiceStatus(), ssError);
  ASSERT_FALSE(Errors().empty());
  // Modules and records are counted from 1: "One" is record 1 and the broken one is record 2.
  EXPECT_EQ(Errors()[0],
            "couldn't load the variables of 'BOX2': module 1, record 2 of \"VariableArray\": "
            "TSLRecord.GetObjWithName: object with name 'Level' not found");
  // The failure stays with the service: the device itself still counts as started.
  EXPECT_EQ(service.Device().State(), dsStarted);
}

}  // namespace
}  // namespace tav
