// A configuration load that a script starts in a run without windows: the run waits for it and
// ends with its outcome.
#include <gtest/gtest.h>

#include <string>

#include "runtime/msg_dlg_types.h"
#include "script/paths/program_path.h"
#include "tests/scripting/sample_drive_script_run.h"
#include "tests/scripting/script_task_run.h"

namespace tav {
namespace {

class ModuleServiceLoadRunTest : public testing::Test {
 protected:
  // The script logs in, starts the load of the file and ends at once.
  int RunLoad(const std::string& file) {
    return sim_.Run("[B " + test::SampleDriveScriptRun::Login() +
                    "/m ModuleService def 'SIM' " + test::ScriptString(ProgramPath(file)) +
                    " m.LoadTVKFile ]");
  }

  test::SampleDriveScriptRun sim_;
};

TEST_F(ModuleServiceLoadRunTest, TheShippedSampleLoadsBeforeTheRunEndsWithStatusZero) {
  sim_.run.dialogs.ExpectMessage("Stop it before the parameters are written?", mrYes);
  sim_.run.dialogs.ExpectMessage("The configuration was imported.", mrOk);
  EXPECT_EQ(RunLoad(test::TProgramRun::ShippedProgramFolder() + "Samples/Sample.tvk"), 0);
  EXPECT_EQ(sim_.run.dialogs.Verify(), "");
  // Values of the file that differ from the trees' defaults, at several depths.
  EXPECT_EQ(sim_.drive.Memory().Parameter(2000), std::string("\x02\x00", 2));  // a radio
  EXPECT_EQ(sim_.drive.Memory().Parameter(12288), std::string("\x01\x00", 2));  // a boolean
  EXPECT_EQ(sim_.drive.Memory().Parameter(6315), std::string("\x40\x01\x00\x00", 4));  // 320
}

// The drive refuses the command table that the sample brings: the load that ends without it
// fails the run.
TEST_F(ModuleServiceLoadRunTest, AnItemTheDriveRefusesEndsTheRunWithStatusOneAndNamesIt) {
  sim_.drive.SetRefusedAt(0x94, 1, 0x05);  // the command table's save to flash
  sim_.run.dialogs.ExpectMessage("Stop it before the parameters are written?", mrYes);
  const std::string failed =
      "Saving the command table in the flash of Sample drive on COM1 ended with result 5.";
  sim_.run.dialogs.ExpectMessage(failed + " Script aborted!", mrOk);
  sim_.run.dialogs.ExpectMessage(
      "Sample.tvk' was not fully imported: these items could not be written:\r   Command Table "
      "'Command Table': " + failed,
      mrOk);
  sim_.run.dialogs.ExpectMessage("is not loaded into SIM: these items could not be written:",
                                 mrOk);
  EXPECT_EQ(RunLoad(test::TProgramRun::ShippedProgramFolder() + "Samples/Sample.tvk"), 1);
  EXPECT_EQ(sim_.run.dialogs.Verify(), "");
}

TEST_F(ModuleServiceLoadRunTest, AFileThatIsNotThereEndsTheRunWithStatusOneAndTheReason) {
  const std::string file = sim_.run.data_home.Path("missing.tvk");
  sim_.run.dialogs.ExpectMessage("(File not found!)", mrOk);
  sim_.run.dialogs.ExpectMessage("is not loaded into SIM: Importing aborted", mrOk);
  EXPECT_EQ(RunLoad(file), 1);
  EXPECT_EQ(sim_.run.dialogs.Verify(), "");
}

}  // namespace
}  // namespace tav
