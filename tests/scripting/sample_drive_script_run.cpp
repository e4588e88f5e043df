/*
 * Leads COM1 to the simulated line through the user's ViewConfig.ini, then runs each script from a
 * file named on the command line.
 */
#include "tests/scripting/sample_drive_script_run.h"

#include <filesystem>

namespace tav::test {

SampleDriveScriptRun::SampleDriveScriptRun() {
  std::filesystem::create_directories(run.UserFile(""));
  // line is a member, so its device path is known before this body runs.
  run.data_home.WriteFile(run.UserFolder() + "ViewConfig.ini",
                          "[D /SerialPorts [D /COM1 '" + line.DevicePath() + "' ] ]");
}

int SampleDriveScriptRun::Run(const std::string& script) {
  run.data_home.WriteFile("script.sct", script);
  return run.Run({"-NoForm", "-NoAuto", "-Script:" + run.data_home.Path("script.sct")});
}

std::string SampleDriveScriptRun::Login() {
  // Ends in a space so that more script text can follow directly.
  return "/drive Device def "
         "'PortName' 'COM1' 'UserName' 'SERVICE' 'Password' 'service' 3 'SIM' 'TavrioOnline' "
         "drive.CreateDevice "
         "'VeskService' 'ServiceStatus' drive.GetServiceVar 'Started' ne "
         "[B 'The login to the drive on COM1 failed.' raise ] if ";
}

}  // namespace tav::test
