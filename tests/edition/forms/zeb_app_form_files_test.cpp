#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/devices/device.h"
#include "edition/loader/obj_loader_manager.h"
#include "edition/table/zeb_table.h"
#include "script/paths/program_path.h"
#include "tests/edition/forms/zeb_app_form_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

class ZebAppFormFilesTest : public test::ZebAppFormFixture {
 protected:
  struct Refusal {
    const char* file;     // of the test data; "" cancels the dialog
    const char* message;  // the whole box text; "" for no box
  };

  // Each file chosen for the action ends with its box or silently, before anything reaches
  // the drive.
  template <size_t N>
  void ExpectRefused(TAction& action, const Refusal (&cases)[N]) {
    Strings shown;
    for (const Refusal& c : cases) {
      SCOPED_TRACE(c.file);
      dialogs_.ExpectFileDialog(*c.file ? Fixture(c.file) : "");
      if (*c.message) {
        dialogs_.ExpectMessage(c.message, mrOk);
        shown.push_back(c.message);
      }
      action.Execute();
      ASSERT_TRUE(StatusPolls(2));
      EXPECT_EQ(Requests(), Strings{});
      EXPECT_EQ(form_->OpState(), TZebAppForm::osIdle);
    }
    EXPECT_EQ(dialogs_.Messages(), shown);
  }
  static std::string Fixture(const std::string& name) {
    return ProgramPath(std::string(test::kTestDataFolder) + "/edition/" + name);
  }
};

TEST_F(ZebAppFormFilesTest, AConfigurationOfAnotherTreeIsRefusedBeforeTheDriveStops) {
  Bound();
  const Refusal cases[] = {
      {"zeb/other_device.zeb",
       "The configuration was not loaded: \nit was saved for the controller T2, not for this one."},
      {"zeb/other_version.zeb",
       "The configuration was not loaded: \nits version 02.00 is not supported."},
      // The bus module of the file is not on this drive.
      {"zeb/same_tree.zeb", "The file is no configuration of this edition."},
      {"zeb/no_tree.zeb", ""},
      {"", ""},
  };
  ExpectRefused(*form_->LoadFromFile, cases);
}

// The running transfer keeps the file it reads; the user is told and the drive runs on.
TEST_F(ZebAppFormFilesTest, AConfigurationChosenWhileATransferRunsIsRefusedBeforeTheDriveStops) {
  TZebService& service = Bound();
  TConfigurationTransfer& transfer =
      dynamic_cast<TModuleService&>(service.Device().GetService("ModuleService")).Configuration();
  transfer.ConfigFileName = Fixture("zeb/missing.zeb");
  transfer.StartImportAll();
  dialogs_.ExpectFileDialog(Fixture("zeb/own_modules.zeb"));
  dialogs_.ExpectMessage("A configuration is being saved or loaded", mrOk);
  form_->LoadFromFile->Execute();
  EXPECT_EQ(transfer.ConfigFileName, Fixture("zeb/missing.zeb"));
  EXPECT_EQ(form_->OpState(), TZebAppForm::osIdle);
  EXPECT_EQ(Requests(), Strings{});
  dialogs_.ExpectMessage("(File not found!)", mrOk);
  ASSERT_TRUE(PumpUntil([&] { return !transfer.Busy(); }));
}

TEST_F(ZebAppFormFilesTest, AConfigurationIsImportedBetweenFirmwareStopAndReset) {
  TZebService& service = Bound();
  dialogs_.ExpectFileDialog(Fixture("zeb/own_modules.zeb"));
  form_->LoadFromFile->Execute();
  ASSERT_TRUE(RequestArrives("22"));
  const Strings requests = Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front(), "21");
  EXPECT_EQ(requests.back(), "22");
  // The file's parameters went to the drive between, the table to the writer script.
  EXPECT_NE(std::find(requests.begin(), requests.end(), "89 02 B1 20 78 00 00 00"),
            requests.end());  // P gain 0.12 of parameter 8369
  EXPECT_EQ(form_->OpState(), TZebAppForm::osAfterConfigImport);
  SetWords(0xC000);  // the firmware runs again
  ASSERT_TRUE(PumpUntil([&] { return form_->OpState() == TZebAppForm::osIdle && !service.Hold; }));
  EXPECT_EQ(service.Table().TableName, "Loaded Axis");
  ASSERT_TRUE(PumpUntil([&] { return form_->AxisNameEdt->Text() == "Loaded Axis"; }));
  // The drive took the file's table.
  EXPECT_EQ(ZebDrive().EntryCount(), 3);
  EXPECT_EQ(ZebDrive().HeaderImage().substr(4, 12), std::string("Loaded Axis\0", 12));
}

// The import goes on without the table; once the drive has restarted and its table is read back,
// the load ends with the window's warning naming the file, the drive, the file's table by its name
// and why it was not written; the drive keeps its table, and the window with it.
TEST_F(ZebAppFormFilesTest, AConfigurationWhoseTableHasNoWriterEndsNamingTheTable) {
  TObjLoaderManager without_table;
  ObjLoaderManager = &without_table;
  TZebService& service = Bound();
  dialogs_.ExpectFileDialog(Fixture("zeb/own_modules.zeb"));
  dialogs_.ExpectMessage("The configuration 'own_modules.zeb' was not loaded into " +
                             service.Device().DescriptiveName() +
                             ": these items could not be written:\r   ZebTable 'Loaded Axis': "
                             "ObjsWriter does not exists.",
                         mrOk);
  form_->LoadFromFile->Execute();
  ASSERT_TRUE(RequestArrives("22"));
  SetWords(0xC000);  // the firmware runs again
  ASSERT_TRUE(PumpWithLoop([&] { return dialogs_.Verify().empty(); }));
  EXPECT_EQ(dialogs_.MessageCaptions().back(), "Zeb Configurator");
  EXPECT_EQ(form_->OpState(), TZebAppForm::osIdle);
  EXPECT_FALSE(service.Hold);
  EXPECT_TRUE(service.TableRead());
  EXPECT_EQ(service.Table().TableName, "My Axis");
  EXPECT_EQ(ZebDrive().HeaderImage().substr(4, 8), std::string("My Axis\0", 8));
  ObjLoaderManager = &obj_loader_manager_;
}

// The user's configurations are saved in and loaded from the per-user data folder's
// "Configurations", whatever the current folder: the program folder may be read-only.
TEST_F(ZebAppFormFilesTest, ConfigurationsAreSavedAndLoadedInThePerUserDataFolder) {
  Bound();
  test::TTempFolder data;
  std::filesystem::create_directory(data.Path("Configurations"));
  application_.SetFileSystemPath(LinuxPath);
  application_.SetDataFolder(ProgramPath(data.Path("")));
  dialogs_.ExpectFileDialog("");
  form_->SaveToFileAct->Execute();
  dialogs_.ExpectFileDialog("");
  form_->LoadFromFile->Execute();
  const std::string configurations = ProgramPath(data.Path("Configurations"));
  EXPECT_EQ(dialogs_.FileDialogFolders(), (Strings{configurations, configurations}));
  EXPECT_EQ(Requests(), Strings{});
}

// The table "My Axis" of the configuration fixtures: 48 V, 1 kg, horizontal, 5 N; an absolute
// move to 90 mm with 0.5 kg extra payload, a relative move of -20 mm, a press to 95 mm with at
// most 20 N.
void SetAxisTable(sim::DriveZebTable& drive) {
  sim::DriveZebTable::Header axis;
  axis.name = "My Axis";
  axis.voltage = 4800;
  axis.payload = 1000;
  axis.ext_force = 500;
  drive.SetTable(axis, {sim::DriveZebTable::EntryImage(1, "Pick", 900000, 500, 80),
                        sim::DriveZebTable::EntryImage(2, "Back", -200000, 0, 100),
                        sim::DriveZebTable::EntryImage(3, "Press", 950000, 2000)});
}

TEST_F(ZebAppFormFilesTest, AModuleChangeIsRefusedWhenTheActuatorCannotRunTheTable) {
  SetAxisTable(ZebDrive());
  Bound();
  const Refusal cases[] = {
      {"adf/short_stroke.adf",
       "The largest table position 95 mm exceeds the actuator stroke 50 mm !"},
      // 9 N/A x 0.6 x 3 A = 16.2 N.
      {"adf/weak_force.adf",
       "The press force 20 N of the table exceeds the force of the actuator 16.2 N !"},
      {"adf/other_version.adf",
       "The actuator definition was not loaded: \nits version 02.00 is not supported."},
      {"zeb/no_tree.zeb",
       "The actuator definition was not loaded: \nits version 02.01 is not supported."},
      {"", ""},
  };
  ExpectRefused(*form_->ChangeModulAct, cases);
}

TEST_F(ZebAppFormFilesTest, AnActuatorDefinitionIsImportedBetweenFirmwareStopAndStart) {
  SetAxisTable(ZebDrive());
  SetWords(0xC038);  // a firmware installed whole, which 20h starts
  TZebService& service = Bound();
  dialogs_.ExpectFileDialog(Fixture("adf/fits.adf"));
  form_->ChangeModulAct->Execute();
  ASSERT_TRUE(RequestArrives("20"));
  const Strings requests = Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front(), "21");
  EXPECT_EQ(requests.back(), "20");
  EXPECT_GT(requests.size(), 2u);  // the setup parameters between
  ASSERT_TRUE(PumpUntil([&] { return form_->OpState() == TZebAppForm::osIdle; }));
  // The gains go to the drive with the header.
  const Strings sent = SentAfter(service);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].substr(0, 5), "8C 11");
}

}  // namespace
}  // namespace tav
