// Firmware that a script installs in a run without windows: an image names no drive, and no one
// can confirm that it is for a drive that does not report its device type.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/msg_dlg_types.h"
#include "script/paths/program_path.h"
#include "tests/scripting/sample_drive_script_run.h"
#include "tests/scripting/script_task_run.h"
#include "tests/sim/drive_trees.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

constexpr uint16_t kNoTreeNode = 9;  // an info node of a type the program does not read

TEST(FirmwareRunTest, ADriveOfNoDeviceTypeIsRefusedWithoutWindows) {
  test::SampleDriveScriptRun sim;
  // The drive lists no trees, and so has no parameter 1020.
  for (uint16_t i = 0; i < 3; ++i) {
    sim.drive.Memory().AddInfoNode(0x1000 + 0x100 * i, 0,
                                   sim::InfoNodeBytes(kNoTreeNode, i + 1, "none"));
  }
  const std::string folder = test::TProgramRun::ShippedProgramFolder();
  // The question's default is what a run without windows answers.
  sim.run.dialogs.ExpectMessage("The drive does not report its device type", mrNo);
  const std::string refusal =
      "SampleS1_1.4r3.h86 is not installed on SIM on COM1, which does not report its device "
      "type.";
  sim.run.dialogs.ExpectMessage(refusal, mrOk);
  EXPECT_EQ(sim.Run("[B " + test::SampleDriveScriptRun::Login() + "/DeviceName 'SIM' def " +
                    test::ScriptString(ProgramPath(folder + "Firmware/SampleS1_1.4r3.h86")) +
                    " " + test::ScriptString(ProgramPath(folder + "PackInst/Load.sct")) +
                    " loadobj exec ]"),
            1);
  EXPECT_EQ(sim.run.dialogs.Verify(), "");
  ASSERT_FALSE(sim.run.dialogs.MessageDefaults().empty());
  EXPECT_EQ(sim.run.dialogs.MessageDefaults().front(), mbNo);
  for (const std::string& request : sim.drive.Requests()) {
    EXPECT_NE(request.substr(0, 1), "\x21") << "the firmware was stopped";
  }
}

}  // namespace
}  // namespace tav
