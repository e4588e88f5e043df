/*
 * Starts a configuration load from a script and tries a second one while it runs, then checks the
 * refusal, the loaded file name and the values that arrive. LoadTVKFile returns before the load is
 * done, which makes room for the second call and means that the test must wait before it reads
 * values.
 */
#include "scripting/services/module_service_script_object.h"

#include <gtest/gtest.h>

#include <string>

#include "app/forms/main_form.h"
#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "tests/scripting/program_script_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "ui/application.h"
#include "ui/dialogs/show_warn_form.h"

namespace tav {
namespace {

class ModuleServiceScriptObjectTest : public test::ProgramScriptFixture {};

// An offline device of the configuration tree that the import file was made for loads the
// file's items, each difference to its tree logged; a second load while the first runs raises
// and changes nothing.
TEST_F(ModuleServiceScriptObjectTest, AFileLoadsIntoAnOfflineDeviceAndALoadMeanwhileRaises) {
  const std::string device_file = ConfigFile(
      "device.tvk",
      "/Type 'Tavrio configuration' /Version 3 /Trees [A [D /TreeLevel 1 /TreeName "
      "'Config_T1_V1']] /DeviceType 'TX-1' /ControllerType 77 /ControllerVersion 258 "
      "/Software [D] /L1PW '' /L2PW '' /FirmwareRelease 'R 1.0'");
  const std::string import_file = TestConfigFile("import.tvk");
  InProgram([&] {
    // Set up before the script starts the load, since the form has to be answered while the loop
    // runs. The cast to a reference throws if some other form appears.
    run_.dialogs.ExpectModal("ShowWarnForm", [](TForm& form) {
      dynamic_cast<TShowWarnForm&>(form).CloseBtn->Click();
    });
    // The operand stack holds two results at the end: the status 'Started' of the new device, then
    // the message of the second load, which the handler of tryexcept fetches with /Msg get.
    // Without that handler the script would end with an error and the status would not be
    // returned.
    EXPECT_EQ(
        test::RunScriptTask("[B /d Device def 'ConfigFile' " + test::ScriptString(device_file) +
                            " 'UserName' 'GUEST' 2 'BOX8' 'TavrioOffline' d.CreateDevice "
                            "'DeviceStatus' d.GetDeviceVar /m ModuleService def 'BOX8' " +
                            test::ScriptString(import_file) +
                            " m.LoadTVKFile [B 'BOX8' 'other.tvk' m.LoadTVKFile ] "
                            "[B /Msg get ] tryexcept ]"),
        "'Started' 'ModuleService.LoadTVKFile: @'other.tvk@' is not loaded into BOX8: a "
        "configuration is being loaded or saved'");
    TDevice& device = MainForm->System().DeviceManager().GetDevice("BOX8");
    const TConfigurationTransfer& transfer =
        dynamic_cast<TModuleService&>(device.GetService("ModuleService")).Configuration();
    // Still the first file: the refused call has not put 'other.tvk' in its place.
    EXPECT_EQ(transfer.ConfigFileName, import_file);
    // The script has ended, but the load goes on in the message loop; values read before cmIdle
    // could still be the old ones.
    RequireApplication().RunUntil(
        [&transfer] { return transfer.Mode() == TConfigurationTransfer::cmIdle; });
    EXPECT_EQ(test::RunScriptTask("[B /p ParameterService def 'BOX8' p.Connect 1234 p.GetIntValue "
                                  "1235 p.GetIntValue 1245 p.GetParameterValue /d Device def "
                                  "'BOX8' d.AssignDevice d.DestroyDevice ]"),
              "60000 1 'much too'");
  });
}

}  // namespace
}  // namespace tav
