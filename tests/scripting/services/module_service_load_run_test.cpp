// A configuration load that a script starts in a run without windows: the run waits for it and
// ends with its outcome.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// The drive refuses an item that the sample brings: the load that ends without it fails the run,
// and the run prints the items not written, with why, once.
struct RefusedItem {
  const char* name;
  uint8_t code;                   // of the request the drive refuses
  std::vector<std::string> items;  // each not written, with why
  const char* failure;            // of the run
};

class ModuleServiceLoadRefusedTest : public ModuleServiceLoadRunTest,
                                     public testing::WithParamInterface<RefusedItem> {};

INSTANTIATE_TEST_SUITE_P(
    Items, ModuleServiceLoadRefusedTest,
    testing::Values(
        RefusedItem{"CommandTable", 0x94,  // the command table's save to flash
                    {"Command Table 'Command Table': Saving the command table in the flash of "
                     "Sample drive on COM1 failed: Vesk error: 5 (the drive refused it)."},
                    "1 item could not be written"},
        RefusedItem{"Curves", 0x90,  // the curves' save to flash
                    {"Curves 'Swing': Saving the curves in the flash of Sample drive on COM1 "
                     "failed: Vesk error: 5 (the drive refused it).",
                     "Curves 'Feed': Saving the curves in the flash of Sample drive on COM1 "
                     "failed: Vesk error: 5 (the drive refused it)."},
                    "2 items could not be written"}),
    [](const testing::TestParamInfo<RefusedItem>& c) { return std::string(c.param.name); });

TEST_P(ModuleServiceLoadRefusedTest, EndsTheRunWithStatusOneAndNamesEachItemOnce) {
  sim_.drive.SetRefusedAt(GetParam().code, 1, 0x05);
  sim_.run.dialogs.ExpectMessage("Stop it before the parameters are written?", mrYes);
  std::string list = "Sample.tvk' was not fully imported: these items could not be written:";
  for (const std::string& item : GetParam().items) list += "\r   " + item;
  sim_.run.dialogs.ExpectMessage(list, mrOk);
  sim_.run.dialogs.ExpectMessage(std::string("is not loaded into SIM: ") + GetParam().failure,
                                 mrOk);
  EXPECT_EQ(RunLoad(test::TProgramRun::ShippedProgramFolder() + "Samples/Sample.tvk"), 1);
  EXPECT_EQ(sim_.run.dialogs.Verify(), "");
  for (const std::string& item : GetParam().items) {
    const std::string why = item.substr(item.find(": ") + 2);
    size_t told = 0;
    for (const std::string& message : sim_.run.dialogs.Messages()) {
      for (size_t at = message.find(why); at != std::string::npos; at = message.find(why, at + 1))
        ++told;
    }
    EXPECT_EQ(told, GetParam().items.size()) << why;  // once for each item it took along
  }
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
