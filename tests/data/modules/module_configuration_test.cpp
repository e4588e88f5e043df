/*
 * Starts an offline drive and checks that its parameter service takes part in the module service's
 * configuration export. An export over an existing file is then run to its end.
 */
#include <gtest/gtest.h>

#include "data/config/configuration_transfer.h"
#include "device/config/data_interface.h"
#include "script/paths/program_path.h"
#include "tests/data/modules/module_service_fixture.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

class ModuleConfigurationTest : public test::ModuleServiceFixture {};

TEST_F(ModuleConfigurationTest, TheStartedParameterServiceServesTheModuleServicesExport) {
  TDevice& device = OpenDrive("DriveOffline", DataPath("config/offline.tvk"));
  ASSERT_TRUE(DriveStarted());
  TModuleService& modules = Modules(device);
  TDataInterface* parameters = modules.DataInterfaces().FindDataInterface("parameters");
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(parameters->Name, "Parameters");
  EXPECT_EQ(parameters->GetItemCount(), Parameters(device).GetTopDirectoryCount());

  // The trees of this drive lack the parameters that the file's "Info" names.
  test::TTempFolder folder;
  // Known text in the target file lets the last check tell whether the export replaced it.
  folder.WriteFile("drive.tvk", "old");
  TConfigurationTransfer& transfer = modules.Configuration();
  transfer.ConfigFileName = ProgramPath(folder.Path("drive.tvk"));
  bool done = false;
  transfer.OnDone = [&done](TConfigurationTransfer&) { done = true; };
  transfer.StartExportAll();
  EXPECT_TRUE(PumpUntil([&] { return done; }));
  // Every top directory gave one data item, so the export did collect them before it ended.
  EXPECT_EQ(transfer.DataItems().size(), static_cast<size_t>(parameters->GetItemCount()));
  // OnDone also comes when the export fails, and the existing file then keeps its content.
  EXPECT_EQ(folder.ReadFile("drive.tvk"), "old");
}

}  // namespace
}  // namespace tav
