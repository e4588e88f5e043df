// A drive that restarts while its connection is lost: a value written to its memory is gone, and
// the parameter list, a script's getter and an export give the value of the drive that came back.
#include <gtest/gtest.h>

#include <string>

#include "app/forms/tree_app_form.h"
#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "data/views/par_app_view_form.h"
#include "device/devices/device.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "tests/scripting/script_task_run.h"
#include "tests/scripting/services/parameter_script_fixture.h"
#include "tests/sim/drive_memory.h"
#include "tests/sim/drive_trees.h"
#include "tests/sim/drives/simulated_drive.h"

namespace tav {
namespace {

// The drive names itself as a configuration file needs; "Max speed" (1234) of "Motion" holds
// 5 mm, its default is 1 mm.
class ParameterServiceDriveBackTest : public test::ParameterScriptFixture {
 protected:
  ParameterServiceDriveBackTest() : ParameterScriptFixture("Restart_T1_V1") {
    const TRef<TSLObject> tree = sim::SimulatedDrive::ReadTree(
        test::TProgramRun::ProgramFolder() + "Firmware/config/Restart_T1_V1.IN2");
    sim::ProvideDefaults(drive_.Memory(), As<TSLDictionary>(tree.Get()));
    drive_.Memory().SetParameter(1234, std::string("\x88\x13", 2));
  }
};

TEST_F(ParameterServiceDriveBackTest, ARestartedDriveIsReadAgainByTheListAScriptAndAnExport) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    TParAppViewForm& list = ShowList(window, "Motion");
    EXPECT_EQ(Shown(list, "Max speed"), "5 mm");
    EXPECT_EQ(test::RunScriptTask(Connected(
                  window, "p.PrepareModify 1234 '20' p.SetParameterValue p.ExecuteModify")),
              "");
    RunUntil([&list] { return Shown(list, "Max speed") == "20 mm"; });
    EndDrive(window);
    drive_.Memory().SetParameter(1234, std::string("\xE8\x03", 2));  // restarted: 1 mm
    StartDrive(window);

    RunUntil([&list] { return Shown(list, "Max speed") == "1 mm"; });
    EXPECT_EQ(test::RunScriptTask(Connected(window, "1234 p.GetIntValue")), "1000");
    TConfigurationTransfer& transfer =
        dynamic_cast<TModuleService&>(window.CurrentDevice()->GetService("ModuleService"))
            .Configuration();
    transfer.ConfigFileName = ProgramPath(folder_.Path("drive.tvk"));
    bool exported = false;
    transfer.OnDone = [&exported](TConfigurationTransfer&) { exported = true; };
    transfer.StartExportAll();
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&exported] { return exported; }));
    const std::string file = folder_.ReadFile("drive.tvk");
    EXPECT_NE(file.find("'Motion\\Max speed' '0.001'"), std::string::npos) << file;
    KeepClockMoving();
  });
}

}  // namespace
}  // namespace tav
