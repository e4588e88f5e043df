/*
 * Starts the variable service of a test device and checks its sections, the masks that decide what
 * a user sees, the searches over the sections and the rewriting of UPID markers in information
 * texts. Tests of the ordinary state use the fixture's own service; those about the start open a
 * further device with its own name and user. Jobs, deletions and closed brackets take effect in a
 * later turn of the scheduler, so RunReady stands between such an action and the expectations. Log
 * lines and exception texts are compared in full, spelling included.
 */
#include "data/variables/variable_service.h"

#include <gtest/gtest.h>

#include "data/display/display_modes.h"
#include "data/variables/dir_item.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "data/variables/var_item.h"
#include "device/model/model_item.h"
#include "device/services/service_job.h"
#include "runtime/debug/debug_history.h"
#include "script/composites/sl_record.h"
#include "tests/data/variables/variable_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

class VariableServiceTest : public test::VariableFixture {
 protected:
  // The job goes to the provider of the service and does its work in a scheduler turn. RunReady
  // runs that turn, so a caller sees the outcome as soon as this returns.
  void RunJob(int32_t code, const std::string& argument) {
    (new TServiceJob(code, argument))->Execute(Service().Provider());
    RunReady();
  }
};

TEST_F(VariableServiceTest, TheStartMakesTheUserDefinedSection) {
  TVariableService& service = Service();
  EXPECT_EQ(service.GetServiceStatus(), ssStarted);
  ASSERT_EQ(service.GetDirCount(), 1);
  TDirItem& section = service.GetDirItem(0);
  EXPECT_EQ(section.Name(), "User Defined");
  EXPECT_EQ(section.Caption(), "User Defined");
  EXPECT_EQ(section.Kind(), vkUserDefined);
  // 255 sets all eight bits, so the section shares a bit with any mask other than 0.
  EXPECT_EQ(section.Permission(), 255);
  EXPECT_EQ(section.Level(), 5);

  TModelItem& item = service.ModelItem();
  EXPECT_EQ(item.Caption(), "Variables");
  EXPECT_TRUE(item.GetVisible());
  EXPECT_EQ(item.ImageIndex(), 100);
  // The nodes form a chain from device to service to section, and DataObject leads back from the
  // section's node to the section.
  EXPECT_EQ(item.Parent(), &device_.ModelItem());
  ASSERT_EQ(item.GetChildCount(), 1);
  EXPECT_EQ(&item.GetChild(0), &section.ModelItem());
  EXPECT_EQ(section.ModelItem().Caption(), "User Defined");
  EXPECT_EQ(section.ModelItem().ImageIndex(), 35);
  EXPECT_EQ(section.ModelItem().DataObject(), &section);
}

TEST_F(VariableServiceTest, AMissingServiceFailsTheStart) {
  TDevice& device = Open("NoModules", "SERVICE", "BOX2");
  Start(device);
  EXPECT_EQ(Service(device).GetServiceStatus(), ssError);
  // The order counts: the service logs its reason first, then comes the general line that it was
  // not started.
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "couldn't start variable service: a required device service is missing",
                          "Service VariableService not started!"}));
}

TEST_F(VariableServiceTest, AServiceTheFirmwareLacksIsNotAvailableAndHidden) {
  TDevice& device = Open("NoVariables", "SERVICE", "BOX2");
  Start(device);
  // Unlike the failed start above, this is a state of its own. Even the "User Defined" section is
  // not made.
  EXPECT_EQ(Service(device).GetServiceStatus(), ssNotAvailable);
  EXPECT_FALSE(Service(device).ModelItem().GetVisible());
  EXPECT_EQ(Service(device).GetDirCount(), 0);
}

TEST_F(VariableServiceTest, AUserWhoCanNeitherReadNorWriteDoesNotSeeTheService) {
  TDevice& device = Open("Drive", "NOBODY", "BOX2");
  Start(device);
  // The missing rights do not stop the start. The mask of 0 merely hides the node in the model.
  EXPECT_EQ(Service(device).GetServiceStatus(), ssStarted);
  EXPECT_FALSE(Service(device).ModelItem().GetVisible());
  EXPECT_EQ(Service(device).VisibleMask(), 0);
}

TEST_F(VariableServiceTest, AServiceUserSeesSectionsOfTheLowerLevels) {
  // 45h has bits 0, 2 and 6, 0Ah has bits 1 and 3. The cases below fit a test for a common bit
  // with the visible mask: 04h shares bit 2, while 10h and 0Ah share none, so bits from the write
  // mask alone do not make a section visible.
  EXPECT_EQ(Service().VisibleMask(), 0x45);
  EXPECT_EQ(Service().WriteMask(), 0x0A);
  const struct {
    uint8_t permission;
    bool visible;
  } kCases[] = {{0x40, true}, {0x01, true}, {0x04, true}, {0x10, false}, {0x0A, false}};
  for (const auto& c : kCases) {
    // Names must be unique, so the permission serves as one: 40h gives "64".
    const std::string name = std::to_string(c.permission);
    EXPECT_EQ(Service().CreateDir(name, name, vkUserDefined, c.permission).ModelItem().GetVisible(),
              c.visible)
        << name;
  }
}

TEST_F(VariableServiceTest, UpdateBracketsMustPair) {
  EXPECT_EQ(test::MessageOf([&] { Service().EndOfUpdate(); }),
            "TVariableService.EndOfUpdate: missing previous BeginUpdate");
  Service().BeginUpdate();
  Service().EndOfUpdate();
  // The pair before has brought the nesting back to its start, so a further end is refused like
  // the very first.
  EXPECT_EQ(test::MessageOf([&] { Service().EndOfUpdate(); }),
            "TVariableService.EndOfUpdate: missing previous BeginUpdate");
}

TEST_F(VariableServiceTest, MarksForADriveThatIsNotOnlineAreDropped) {
  TVarItem& read = AddUser("UInt16");
  TVarItem& written = AddUser("UInt16");
  written.SetValueText("1234");
  TVarItem& untouched = AddUser("UInt16");
  untouched.SetValueText("1");
  // Two nested brackets, to show that the marks are handled once, after the outer end. The warning
  // below appears a single time.
  Service().BeginUpdate();
  Service().BeginUpdate();
  read.RequestRead();
  written.RequestWrite();
  Service().EndOfUpdate();
  Service().EndOfUpdate();
  // Closing the outer bracket only leaves the transfer pending. That the drive is not online is
  // found in the turn that RunReady runs.
  EXPECT_TRUE(Service().TransferPending());
  RunReady();
  EXPECT_FALSE(Service().TransferPending());
  EXPECT_FALSE(UserDefined().Pending());
  // Both marked variables lose their validity, even the one that was given a value before. The
  // third was not marked, so it stays valid and the warning counts 2, not 3.
  for (TVarItem* item : {&read, &written}) {
    EXPECT_FALSE(item->IsValid());
    EXPECT_FALSE(item->TestState(vsReadRequested));
    EXPECT_FALSE(item->TestState(vsWriteRequested));
  }
  EXPECT_TRUE(untouched.IsValid());
  EXPECT_EQ(Warnings(), (std::vector<std::string>{
                            "TVariableService: drive not online, 2 variables neither read nor "
                            "written"}));
}

TEST_F(VariableServiceTest, SectionNamesAreUnique) {
  EXPECT_EQ(
      test::MessageOf([&] { Service().CreateDir("User Defined", "Mine", vkUserDefined, 3); }),
      "TVariableService.CreateDir: variable section with name 'User Defined' allready exists");
  // The name is compared with its case, and the clash above arose from the name although the
  // caption was a different one.
  EXPECT_FALSE(Service().DirExists("user defined"));
  // With one section the valid index is 0, so 1 is the first one refused. The message gives the
  // index and then the count.
  EXPECT_EQ(test::MessageOf([&] { Service().GetDirItem(1); }),
            "TVariableService.GetDirItem: index (1) out of bounds (1)");
}

TEST_F(VariableServiceTest, JobsDeleteAndCreateSections) {
  // Code 2 creates a section whose name and caption are both the argument, with permission 3; code
  // 1 further down deletes the section named.
  RunJob(2, "Mine");
  TDirItem* mine = Service().FindDir("Mine");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->Caption(), "Mine");
  EXPECT_EQ(mine->Kind(), vkUserDefined);
  EXPECT_EQ(mine->Permission(), 3);
  EXPECT_EQ(Service().ModelItem().GetChildCount(), 2);

  RunJob(1, "Mine");
  EXPECT_FALSE(Service().DirExists("Mine"));
  EXPECT_EQ(Service().GetDirCount(), 1);
  EXPECT_EQ(Service().ModelItem().GetChildCount(), 1);

  // The service knows no code 3. The argument names an existing section, which must survive, and a
  // warning is logged.
  RunJob(3, "User Defined");
  EXPECT_EQ(Service().GetDirCount(), 1);
  EXPECT_EQ(
      Warnings(),
      (std::vector<std::string>{"undefined job info tag in TVariableService.ProviderExecuteJob"}));
}

TEST_F(VariableServiceTest, TheVariableToShowIsLetGoWhenItOrItsSectionGoes) {
  TVarItem& speed = AddDevice("SInt16", "/Caption 'Max speed' /UPID 1234");
  TDirItem& mine = Service().CreateDir("Mine", "Mine", vkUserDefined, 3);
  // The variable shown is the copy inside "Mine", not the original, so deleting that section takes
  // it away.
  Service().SetCurrentVariable(&mine.CopyVarItem(speed));
  RunJob(1, "Mine");
  EXPECT_EQ(Service().CurrentVariable(), nullptr);

  Service().SetCurrentVariable(&speed);
  // An update in which nothing was deleted, so that the service has occasion to look at its
  // variable and must keep it.
  Service().Provider().BeginUpdate();
  Service().Provider().EndOfUpdate();
  RunReady();
  EXPECT_EQ(Service().CurrentVariable(), &speed);  // kept while it lives
  speed.Delete();
  RunReady();
  EXPECT_EQ(Service().CurrentVariable(), nullptr);
}

TEST_F(VariableServiceTest, VariablesAreFoundOverAllSections) {
  TVarItem& speed = AddUser("UInt16", "/Caption 'Speed' /Address '1000'");
  TVarItem& device_speed = AddDevice("SInt16", "/Caption 'Max speed' /UPID 1234");
  TDirItem& mine = Service().CreateDir("Mine", "Mine", vkUserDefined, 3);
  TVarItem& copy = mine.CopyVarItem(device_speed);
  TVarItem& current = AddDevice("SInt16", "/Caption 'Current' /UPID 1300");

  // The address '1000' is hexadecimal and appears as 4096 in the name, while a device variable is
  // found by its UPID in decimal. The lookup for 1234 gives the original, not the copy in the
  // later section.
  EXPECT_EQ(Service().FindVarItem("Speed_4096_0"), &speed);
  EXPECT_EQ(Service().FindVarItem("1234"), &device_speed);
  EXPECT_EQ(Service().FindVarItem("999"), nullptr);
  EXPECT_EQ(Service().FindVarItemByUPID(1234), &device_speed);
  EXPECT_EQ(Service().FindVarItemByUPID(4096), nullptr);

  // The search ignores case and accepts a part of the caption. It goes on behind the variable
  // given, section by section: "User Defined", the device's section, then "Mine".
  EXPECT_EQ(Service().FindNextVarItem(nullptr, "SPEED"), &speed);
  EXPECT_EQ(Service().FindNextVarItem(&speed, "speed"), &device_speed);
  EXPECT_EQ(Service().FindNextVarItem(&device_speed, "speed"), &copy);
  EXPECT_EQ(Service().FindNextVarItem(&copy, "speed"), nullptr);  // no wrapping
  EXPECT_EQ(Service().FindNextVarItem(nullptr, "rent"), &current);
}

TEST_F(VariableServiceTest, UPIDMarkersOfInformationTextsNameTheirParameterOrVariable) {
  // UPID 1234 is made known as a parameter and 1300 as a variable, so that both sources of a name
  // are covered.
  const TRef<TSLObject> record_type =
      storage_.Decode("[D:UInt16 /UPID 1234 /Caption 'Max speed' /Level 1 /Permission 5 "
                      "/AddrUsage 5 /UseVFlag '' /UUID 1 /DefValue 0 /MinValue 0 /MaxValue 9]");
  const auto record = MakeRef<TSLRecord>(&As<TSLDictionary>(record_type.Get()));
  Parameters().Root().AddChild(parameters_.GetParameterClass("UInt16")(Parameters(), *record));
  AddDevice("SInt16", "/Caption 'Current' /UPID 1300");
  // A marker needs five digits: 01234 is 04D2h and 01300 is 0514h. An unknown number just loses
  // its marker. "12a45" and "0123" fall short and stay as they are, and in the last case the first
  // marker is followed by another marker instead of digits.
  const struct {
    const char* mode;
    const char* text;
    const char* resolved;
  } kCases[] = {
      {"HEX", "See <UPID>01234.", "See 04d2h (Max speed)."},
      {"DEC", "See <UPID>01234.", "See 1234 (Max speed)."},
      {"HEX", "<UPID>01300 and <UPID>01234", "0514h (Current) and 04d2h (Max speed)"},
      {"HEX", "<UPID>99999", "99999"},
      {"HEX", "<UPID>12a45, <UPID>0123", "<UPID>12a45, <UPID>0123"},
      {"HEX", "<UPID><UPID>01234", "<UPID>04d2h (Max speed)"},
  };
  for (const auto& c : kCases) {
    DisplayModes.UPIDDispMode = c.mode;
    TVarItem& item = AddUser("UInt16", "/Caption 'Speed'");
    item.Properties().AddInfoText("English", c.text);
    item.Properties().AddInfoText("German", c.text);
    Service().ResolveHelpTextUPIDs();
    EXPECT_EQ(item.Properties().GetInfoText("English"), c.resolved) << c.text;
    EXPECT_EQ(item.Properties().GetInfoText("German"), c.resolved) << c.text;
    // Markers that could not be resolved remain in the text, so a variable left over would bring
    // them into the next case's pass and its warnings.
    UserDefined().DeleteAllVariables();
  }
  const auto warning = [](int count, const std::string& language) {
    return "TVariableService: " + std::to_string(count) +
           " '<UPID>' markers without five digits in the " + language +
           " information text of 'Speed'";
  };
  // Case five leaves two markers in each language, case six leaves one. The unknown 99999 raises
  // no warning.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{warning(2, "English"), warning(2, "German"),
                                                  warning(1, "English"), warning(1, "German")}));
}

}  // namespace
}  // namespace tav
