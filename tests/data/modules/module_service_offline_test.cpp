/*
 * Starts offline drives from configuration files and checks the way from the tree names in a file
 * to the loaded modules, or to a start that ends in dsError. A configuration comes from the test
 * data, from WriteConfig, or from the tree names handed out as the wizard. Whatever the test wants
 * answered or listed must be set before OpenDrive, because the whole start runs inside that call.
 * Afterwards the tests compare the device state with the boxes, questions, progress lines and log
 * lines the start left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/parameters/parameter.h"
#include "script/paths/program_path.h"
#include "tests/data/modules/module_service_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

// The temporary folder is a member of this class, so it is destroyed before the base class
// destroys the devices; tearing down a device must not depend on the files in it.
class ModuleServiceOfflineTest : public test::ModuleServiceFixture {
 protected:
  // A configuration file of the version and the tree names in the temporary folder.
  std::string WriteConfig(int version, const std::vector<std::string>& trees) {
    // The pieces close in order: each tree adds one complete entry, then the first "]]" ends Trees
    // and Info, and the last "]]" ends Items and the outer dictionary. Items stays empty, so the
    // file brings tree names but no parameter values.
    std::string text = "[D /Info [D /Type 'Tavrio configuration' /Version " +
                       std::to_string(version) + " /FirmwareRelease 'FW 9' /Trees [A";
    for (const std::string& tree : trees) text += " [D /TreeName '" + tree + "']";
    // The file name is fixed, so a second call replaces the first configuration. A test with
    // several cases must open each drive before it writes the next file.
    folder_.WriteFile("drive.tvk", text + "]] /Items [A]]");
    return ProgramPath(folder_.Path("drive.tvk"));
  }
  // Keeps the order of the module list, so a comparison with the result also checks the loading
  // order.
  std::vector<std::string> TreeNames(TDevice& device) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < Modules(device).GetModuleCount(); ++i) {
      names.push_back(Modules(device).GetModule(i).TreeName);
    }
    return names;
  }

  test::TTempFolder folder_;
};

// Both trees have an exact description file, so no question may come up, and with no drive to read
// from, the parameters must hold their defaults.
TEST_F(ModuleServiceOfflineTest, TheDriveStartsWithItsModulesInFileOrderAndEveryDefault) {
  TDevice& device = OpenDrive("DriveOffline", DataPath("config/offline.tvk"));
  ASSERT_TRUE(DriveStarted());
  ASSERT_EQ(device.State(), dsStarted);
  TModuleService& modules = Modules(device);
  EXPECT_EQ(TreeNames(device), (std::vector<std::string>{"OsTr_T1_V1", "AppTr_T2_V1"}));
  EXPECT_EQ(modules.GetModule(0).BaseName, "OsTr");
  EXPECT_EQ(modules.GetModule(1).BaseName, "AppTr");  // never the copy in ".hidden"
  EXPECT_EQ(modules.GetModule(1).TreeLevel, 4);
  EXPECT_TRUE(modules.GetModuleFile(1).ends_with("Firmware\\sub\\apptr_t2_v1.in2"));
  EXPECT_TRUE(questions_.empty());
  TParameterService& parameters = Parameters(device);
  EXPECT_EQ(parameters.GetTreeNameCount(), 2);
  int nodes = 0;
  parameters.IterateAll([&nodes](TParameter& node, bool&) {
    // Nodes from this limit upwards have no value on the device, so they are left out of the check
    // for validity.
    if (node.DeviceUPID() >= TParameter::kNoDeviceValue) return;
    ++nodes;
    EXPECT_TRUE(node.IsValid()) << node.UPID();
    EXPECT_FALSE(node.TestFlag(pfReadPending | pfWritePending)) << node.UPID();
  });
  // Keeps the loop above from passing merely because it met no nodes.
  EXPECT_GT(nodes, 10);
  EXPECT_EQ(parameters.GetParameter(1234)->GetRawValue(), 1000);
  EXPECT_TRUE(parameters.GetParameter(5001)->GetBoolValue());
  EXPECT_EQ(device.Caption(), "Drive");  // the default of the drive's name
  EXPECT_EQ(parameters.GetServiceStatus(), ssStarted);
}

// Version 3 is the one the other tests start with, so 2 is the nearest older one. DriveStarted is
// true although the drive is in error: it says that the start came to its end, not that it
// succeeded.
TEST_F(ModuleServiceOfflineTest, AnOlderFormatVersionIsRefused) {
  TDevice& device = OpenDrive("DriveOffline", WriteConfig(2, {"OsTr_T1_V1"}));
  EXPECT_TRUE(DriveStarted());
  EXPECT_EQ(device.State(), dsError);
  EXPECT_EQ(Modules(device).GetServiceStatus(), ssError);
  EXPECT_EQ(boxes_, (std::vector<std::string>{
                        "Old configuration format version! This configuration cannot be imported!"}));
}

// Version 4 is the nearest newer one and gets a different text from the older one.
TEST_F(ModuleServiceOfflineTest, ANewerFormatVersionIsRefused) {
  TDevice& device = OpenDrive("DriveOffline", WriteConfig(4, {"OsTr_T1_V1"}));
  EXPECT_EQ(device.State(), dsError);
  EXPECT_EQ(boxes_, (std::vector<std::string>{"Unknown configuration format version! This "
                                              "configuration cannot be imported!"}));
}

TEST_F(ModuleServiceOfflineTest, AnInexactFindAsksWithTheDetailsAndNoRefuses) {
  // Has to be set before OpenDrive, since the question comes up during the start.
  question_answer_ = mrNo;
  // There is no file for OsTr_T1_V2, but OsTr_T1_V1.IN2 is close enough to be offered. AppTr_T2_V1
  // matches exactly, yet the details list it as well.
  TDevice& device = OpenDrive("DriveOffline", WriteConfig(3, {"OsTr_T1_V2", "AppTr_T2_V1"}));
  EXPECT_EQ(device.State(), dsError);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_TRUE(questions_[0].YesNo);
  EXPECT_EQ(questions_[0].Message,
            "The configuration was made with the firmware FW 9, for which Revuzaviz has no exact "
            "parameter tree description.\rLoad the compatible descriptions?");
  // The names found appear as they are spelled on disk, which is why the second one is in small
  // letters.
  EXPECT_EQ(questions_[0].Details,
            "Parameter trees of the configuration:\r OsTr_T1_V2\r AppTr_T2_V1\r\r"
            "Parameter tree descriptions found:\r OsTr_T1_V1.IN2\r apptr_t2_v1.in2\r\r");
  EXPECT_EQ(Modules(device).GetServiceStatus(), ssError);
}

// The fixture's default answer is mrYes. The count of one shows that the other version wasn't
// loaded silently.
TEST_F(ModuleServiceOfflineTest, AnInexactFindLoadsOnYes) {
  TDevice& device = OpenDrive("DriveOffline", WriteConfig(3, {"OsTr_T1_V2"}));
  EXPECT_EQ(device.State(), dsStarted);
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_EQ(Modules(device).GetModule(0).BaseName, "OsTr");
}

// One tree without any usable file is enough to fail the start, although OsTr_T1_V1 is found.
// There is nothing to choose, so the user gets a message rather than a yes/no question.
TEST_F(ModuleServiceOfflineTest, AModuleNotFoundShowsTheUnknownFirmware) {
  TDevice& device = OpenDrive("DriveOffline", WriteConfig(3, {"OsTr_T1_V1", "Nothing"}));
  EXPECT_EQ(device.State(), dsError);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_FALSE(questions_[0].YesNo);
  EXPECT_EQ(questions_[0].Message,
            "The configuration was made with the firmware FW 9, which Revuzaviz does not "
            "know.\rPlease ask for an update at www.tavrio.example.");
}

TEST_F(ModuleServiceOfflineTest, AFileWithoutTreesStartsWithoutModules) {
  // The version is still given, so the file gets past the version check and only the list of trees
  // is absent.
  folder_.WriteFile("drive.tvk", "[D /Info [D /Version 3] /Items [A]]");
  TDevice& device = OpenDrive("DriveOffline", ProgramPath(folder_.Path("drive.tvk")));
  EXPECT_EQ(device.State(), dsStarted);
  EXPECT_EQ(Modules(device).GetModuleCount(), 0);
}

TEST_F(ModuleServiceOfflineTest, AnUnreadableFileEndsTheStartNamingIt) {
  // The brackets balance; it is the version, a text in place of a number, that makes the file
  // unreadable.
  folder_.WriteFile("drive.tvk", "[D /Info [D /Version 'three']]");
  const std::string file = ProgramPath(folder_.Path("drive.tvk"));
  TDevice& device = OpenDrive("DriveOffline", file);
  EXPECT_TRUE(DriveStarted());
  EXPECT_EQ(device.State(), dsError);
  EXPECT_EQ(Modules(device).GetServiceStatus(), ssError);
  ASSERT_EQ(boxes_.size(), 1u);
  // Only the path is looked for, so the test doesn't depend on the rest of the message.
  EXPECT_NE(boxes_[0].find(file), std::string::npos) << boxes_[0];
  EXPECT_EQ(LinesOf("[0002] ***ERROR: couldn't open configuration file '" + file + "'").size(),
            1u);
}

// A path with no file behind it ends the start just as an unreadable file does, with a single box.
TEST_F(ModuleServiceOfflineTest, AMissingFileEndsTheStart) {
  TDevice& device = OpenDrive("DriveOffline", ProgramPath(folder_.Path("missing.tvk")));
  EXPECT_TRUE(DriveStarted());
  EXPECT_EQ(device.State(), dsError);
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(ModuleServiceOfflineTest, TheWizardsTreesStartACreatedConfiguration) {
  // kCreateOffline names no file to read, so the tree names come from the fixture in its role as
  // the wizard.
  wizard_trees_ = {"OsTr_T1_V1"};
  TDevice& device = OpenDrive("DriveOffline", TModuleService::kCreateOffline);
  EXPECT_EQ(device.State(), dsStarted);
  EXPECT_EQ(TreeNames(device), (std::vector<std::string>{"OsTr_T1_V1"}));
  EXPECT_NE(Parameters(device).GetParameter(1234), nullptr);
}

// Two modules contribute here, and what they set is read back through the one module service.
TEST_F(ModuleServiceOfflineTest, TheInstanceSettingsArePublished) {
  TDevice& device = OpenDrive("DriveOffline", WriteConfig(3, {"CurveA_T1_V1", "CurveC_T1_V1"}));
  ASSERT_EQ(device.State(), dsStarted);
  TModuleService& modules = Modules(device);
  EXPECT_EQ(modules.GetModule(0).Version, 2);
  EXPECT_EQ(modules.GetModule(0).SubVersion, 1);
  EXPECT_EQ(modules.CurveSettings()->GetInteger("MaxNumberOfCurves"), 8);
  EXPECT_EQ(modules.CurveSettings()->GetInteger("CurveBlockStartAddr"), 4096);
  EXPECT_TRUE(modules.OsciSettings()->GetBoolean("Ch_1_On"));
  EXPECT_EQ(modules.OsciSettings()->GetString("Ch_1_Var"), "Position");
  EXPECT_EQ(modules.CmdTabStartAddr(), 512);
  EXPECT_EQ(modules.CmdTabEntryCount(), 16);
  EXPECT_EQ(modules.CmdTabEraseMode(), 3);
  ASSERT_EQ(modules.GetDocumentCount(), 2);
  EXPECT_EQ(modules.GetDocument(0), "first.pdf");
  ASSERT_EQ(modules.GetMCDataFileCount(), 2);
  EXPECT_EQ(modules.GetMCDataFile(1), "c.mcd");
  // The first module that names the service decides, in any letter case.
  EXPECT_FALSE(modules.IsServiceAvailable("curveservice", true));
  // The result follows the second argument for this service, so that argument is the answer when
  // no module decides.
  EXPECT_TRUE(modules.IsServiceAvailable("MessagesService", true));
  EXPECT_FALSE(modules.IsServiceAvailable("MessagesService", false));
}

// A tree that cannot be loaded ends the start; the login's information names its file and why.
TEST_F(ModuleServiceOfflineTest, ATreeThatCannotBeLoadedFailsTheLoadNamingItsFileAndWhy) {
  const struct {
    std::vector<std::string> trees;
    const char* file;    // of the tests' program folder
    const char* reason;  // begins with
  } cases[] = {
      {{"Damaged_T1_V1"}, "Firmware/damaged/Damaged_T1_V1.IN2",
       "[Damaged_T1_V1.IN2, 5] Syntax error: "},
      // Two modules giving one setting.
      {{"CurveA_T1_V1", "CurveB_T1_V1"}, "Firmware/curves/CurveB_T1_V1.IN2", "TSLDictionary"},
  };
  // The folder's file and the progress lines are shared by the cases, so each one rewrites or
  // clears them before its start.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    info_lines_.clear();
    TDevice& device = OpenDrive("DriveOffline", WriteConfig(3, c.trees));
    EXPECT_EQ(device.State(), dsError);
    // In the second case CurveA_T1_V1 comes first and only CurveB_T1_V1 fails, but no module is
    // kept from the failed load.
    EXPECT_EQ(Modules(device).GetModuleCount(), 0);
    const std::string told = "The parameter tree file " + std::string(test::kTestDataFolder) +
                             "/program/" + c.file + " could not be loaded: " + c.reason;
    const auto line = std::find_if(info_lines_.begin(), info_lines_.end(), [&](const auto& text) {
      // Only the beginning is compared, because the reasons in the table are just the first words
      // of the full ones.
      return text.starts_with(told);
    });
    EXPECT_NE(line, info_lines_.end()) << told;
    // In both cases the last tree of the list is the one that can't be loaded.
    EXPECT_EQ(LinesOf("[0002] ***ERROR: couldn't load module '" + c.trees.back() + "' (").size(),
              1u);
    // Each case gets a drive of its own, and this one goes before the next is opened.
    manager_.DestroyDevice(device);
  }
}

TEST_F(ModuleServiceOfflineTest, AMissingServiceEndsTheStartNamingIt) {
  // The same configuration file starts a drive in the first test, so the file isn't what ends this
  // start.
  TDevice& device = OpenDrive("DriveWithoutStatus", DataPath("config/offline.tvk"));
  EXPECT_TRUE(DriveStarted());
  EXPECT_EQ(device.State(), dsError);
  EXPECT_EQ(Parameters(device).GetServiceStatus(), ssError);
  EXPECT_EQ(LinesOf("[0002] ***ERROR: couldn't start parameter service: the required service "
                    "'StatusService' is missing")
                .size(),
            1u);
}

}  // namespace
}  // namespace tav
