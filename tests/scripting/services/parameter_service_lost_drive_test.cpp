// Reads and writes of a script through "ParameterService" once the drive has gone away, in a run
// without windows: none answers from memory.
#include <gtest/gtest.h>

#include <string>

#include "comm/ports/port_driver.h"
#include "comm/server/vesk_result.h"
#include "runtime/msg_dlg_types.h"
#include "tests/scripting/sample_drive_script_run.h"

namespace tav {
namespace {

struct LostDriveCase {
  const char* name;
  bool noticed;  // the status poll has found the drive gone before the batch runs
  bool write;
};

class ParameterServiceLostDriveTest : public testing::TestWithParam<LostDriveCase> {
 protected:
  test::SampleDriveScriptRun sim_;
};

// The drive answers a first read, then goes as a simulator that is killed does while the script
// holds a batch open; the script waits for the status poll to notice, or goes on at once and its
// request finds the line gone.
TEST_P(ParameterServiceLostDriveTest, RaisesAndTheRunEndsWithStatusOne) {
  const LostDriveCase& c = GetParam();
  const std::string noticed =
      "[B 'DeviceType' drive.GetDeviceVar 'Connection Lost' eq [B exitloop ] if 50 wait ] loop ";
  const std::string batch =
      c.write ? "p.PrepareModify" : "p.PrepareUpdate";
  const std::string queue_and_execute = c.write ? "6310 '130' p.SetParameterValue p.ExecuteModify"
                                                : "1000 p.UpdateParameter p.ExecuteUpdate";
  const std::string script =
      "[B " + test::SampleDriveScriptRun::Login() +
      "/p ParameterService def 'SIM' p.Connect "
      "p.PrepareUpdate 1000 p.UpdateParameter p.ExecuteUpdate " +
      batch + " 'The drive goes away.' 'I' 'O' msgdlg pop " + (c.noticed ? noticed : "") +
      queue_and_execute + " 'Not reached.' 'I' 'O' msgdlg pop ]";
  sim_.run.dialogs.ExpectMessage("The drive goes away.", mrOk, [this] { sim_.line.Hangup(); });
  // A write to a drive whose firmware still seems to run asks first; without windows: Yes.
  if (c.write && !c.noticed)
    sim_.run.dialogs.ExpectMessage("Stop it before the parameters are written?", mrYes);
  // The firmware's stop that a write asks for first meets the gone line, which shows the drive
  // lost as the poll does.
  const std::string reason = c.noticed || c.write ? "the connection to the drive is lost"
                                                  : GetDeviceErrorText(prSendFailed);
  sim_.run.dialogs.ExpectMessage(
      (c.write ? "UPID 6310 is not written: " : "UPID 1000 is not read: ") + reason, mrOk);
  EXPECT_EQ(sim_.Run(script), 1);
  EXPECT_EQ(sim_.run.dialogs.Verify(), "");
}

INSTANTIATE_TEST_SUITE_P(
    , ParameterServiceLostDriveTest,
    testing::Values(LostDriveCase{"ReadBeforeThePollNoticed", false, false},
                    LostDriveCase{"ReadAfterThePollNoticed", true, false},
                    LostDriveCase{"WriteBeforeThePollNoticed", false, true},
                    LostDriveCase{"WriteAfterThePollNoticed", true, true}),
    [](const testing::TestParamInfo<LostDriveCase>& param) { return param.param.name; });

}  // namespace
}  // namespace tav
