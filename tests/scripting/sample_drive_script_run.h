#pragma once

#include <string>

#include "tests/app/program_run.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/sim/pty_transport.h"

namespace tav::test {

// The program without windows, as a CI job runs it: from the program folder the build lays out
// of app/dist, with COM1 led to the sample drive that drive_sim serves, running a script given
// on the command line (-NoForm -NoAuto -Script).
class SampleDriveScriptRun {
 public:
  SampleDriveScriptRun();

  // Runs the script, a block of script text kept in a file of its own; the exit status.
  int Run(const std::string& script);
  // Script text that logs in to the drive as "SIM" at the SERVICE level through the script
  // object "drive" and raises when the login failed, as the README's example does.
  static std::string Login();

  TProgramRun run{{}, TProgramRun::ShippedProgramFolder()};
  sim::DriveModel drive;
  sim::SampleDrive sample{drive, TProgramRun::ShippedProgramFolder() + "Firmware"};
  sim::PtyTransport line{drive};
};

}  // namespace tav::test
