// A script that the program ships in an archive fails in a run without windows: the error names the
// script's file and the line of its source, as it does for a script file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "runtime/msg_dlg_types.h"
#include "tests/scripting/sample_drive_script_run.h"
#include "tests/support/build_paths.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

// The number of the first line of the shipped file that holds the text.
int LineOf(const std::string& file, const std::string& text) {
  std::ifstream source(std::string(test::kShippedFilesFolder) + "/" + file);
  std::string line;
  for (int number = 1; std::getline(source, line); ++number) {
    if (line.find(text) != std::string::npos) return number;
  }
  return 0;
}

TEST(ShippedScriptErrorRunTest, AnErrorInAnArchivesScriptNamesItsFileAndLine) {
  test::SampleDriveScriptRun sim;
  const int line = LineOf("Archives/Drive.sla/Procedures.sct", "Named Dev.AssignDevice");
  ASSERT_GT(line, 0);
  // The shared procedures asked for the name of a device that is not open.
  sim.run.dialogs.ExpectMessage(
      "[Procedures.sct, " + std::to_string(line) +
          "] Runtime error: TDeviceManager.GetDevice: device with name 'NONE' not found",
      mrOk);
  EXPECT_EQ(
      sim.Run("[B 'archive://Archives\\Drive\\Procedures.sct' loadobj exec 'NONE' DriveName ]"), 1);
  EXPECT_EQ(sim.run.dialogs.Verify(), "");
}

}  // namespace
}  // namespace tav
