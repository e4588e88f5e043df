/*
 * Runs the variable service against real module files instead of stubs. The fixture copies the
 * program folder to a temporary one, adds the variable modules and puts a new storage manager on
 * the copy. The test then opens an offline drive, waits for its start and compares the sections,
 * variables, help texts and enumerations with what the modules describe. The storage manager and
 * the variable classes must be in place before the drive is opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/config/variable_data_interface.h"
#include "data/variables/dir_item.h"
#include "data/variables/register_variable_classes.h"
#include "data/variables/types/enum_var_item.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "script/tasks/script_task_factory.h"
#include "tests/data/modules/module_service_fixture.h"
#include "tests/data/variables/section_texts.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

// Offline drives of the module service's tests whose program folder, copied to a temporary
// folder, also holds the variable modules VarA and VarB.
class VariableModulesTest : public test::ModuleServiceFixture {
 protected:
  VariableModulesTest() {
    namespace fs = std::filesystem;
    const fs::path data(test::kTestDataFolder);
    const fs::path program(folder_.Path("program"));
    // This copy has to come first: fs::copy creates only the last folder of its target, so
    // program/Firmware must exist before "variables" is copied into it.
    fs::copy(data / "program", program, fs::copy_options::recursive);
    fs::copy(data / "variables" / "Firmware", program / "Firmware" / "variables",
             fs::copy_options::recursive);
    // The global manager is replaced by one whose program path is the copy. The script task
    // factory is set on the manager itself, so the new one needs its own.
    delete StorageManager;
    CreateStorageManager(ProgramPath(program.string() + "/"));
    StorageManager->SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
    manager_.RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
    RegisterVariableClasses(variables_);
    VariableManager = &variables_;
  }
  // Devices are destroyed here because manager_ belongs to the base class and outlives variables_,
  // which their variable services may still need. Index 0 is taken each time, as the list shrinks
  // with every call.
  ~VariableModulesTest() override {
    while (manager_.GetDeviceCount() > 0) manager_.DestroyDevice(manager_.GetDeviceAtIndex(0));
    VariableManager = nullptr;
  }

  TVariableService& Variables(TDevice& device) {
    return dynamic_cast<TVariableService&>(device.GetService("VariableService"));
  }

  test::TTempFolder folder_;
  TVariableManager variables_;
};

TEST_F(VariableModulesTest, AnOfflineDriveHasTheSectionsOfItsModules) {
  TDevice& device = OpenDrive("DriveVariables", DataPath("variables/vars.tvk"));
  ASSERT_TRUE(DriveStarted());
  TVariableService& service = Variables(device);
  ASSERT_EQ(service.GetServiceStatus(), ssStarted);
  // A caption holds the whole path, so "A:C:D" is section D inside C inside A.
  EXPECT_EQ(test::SectionCaptions(service),
            (std::vector<std::string>{"User Defined", "A", "A:B", "A:C", "A:C:D"}));
  EXPECT_EQ(test::VariableNames(*service.FindDir("User Defined")),
            (std::vector<std::string>{"Loose word"}));
  EXPECT_EQ(service.FindDir("3100")->Properties().GetInfoText("English"), "Section A.");
  // The indexes below follow the order of the names: 0 is Position, 4 Switch, 5 Small and 6 Label.
  const TDirItem& deep = *service.FindDir("3121");
  EXPECT_EQ(test::VariableNames(deep),
            (std::vector<std::string>{"Position", "Count", "Gain", "Ratio", "Switch", "Small",
                                      "Label", "Enabled", "Uptime"}));
  EXPECT_EQ(deep.GetVarItem(0).GetUnitText(), "mm");
  EXPECT_EQ(deep.GetVarItem(0).Properties().GetInfoText("English"), "Where it is.");
  EXPECT_EQ(dynamic_cast<const TEnumDirVarItem&>(deep.GetVarItem(4)).Children().size(), 2u);
  EXPECT_TRUE(dynamic_cast<const TEnumDirVarItem&>(deep.GetVarItem(5)).Children().empty());
  EXPECT_EQ(deep.GetVarItem(6).GetDataSize(), 8);

  TDataInterface* variables = Modules(device).DataInterfaces().FindDataInterface("Variables");
  // Compares addresses: the module service must hand out the variable service's own interface, not
  // another one of that name.
  EXPECT_EQ(variables, &service.DataInterface());
  // "User Defined" holds the module's loose variable, so it is an item.
  EXPECT_EQ(variables->GetItemCount(), 1);
}

}  // namespace
}  // namespace tav
