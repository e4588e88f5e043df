/*
 * Runs scripts against a simulated drive through the script object "p" and compares what they
 * leave on the operand stack with what the drive holds or was asked. A batch is opened by a
 * Prepare method, filled with UPIDs or values and carried out by its Execute method; the getters
 * then give the service's copy and do not ask the drive. An error ends the script with an "error:
 * " text unless tryexcept catches it, in which case the handler leaves the bare message on the
 * stack.
 */
#include "scripting/services/parameter_service_script_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/forms/tree_app_form.h"
#include "comm/server/vesk_result.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/views/par_app_view_form.h"
#include "device/devices/device.h"
#include "runtime/msg_dlg_types.h"
#include "script/interpreter/sl_context.h"
#include "tests/scripting/services/parameter_script_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "tests/sim/drive_memory.h"
#include "tests/support/hex_text.h"
#include "ui/application.h"
#include "ui/lists/list_view.h"

namespace tav {
namespace {

using ParameterServiceScriptObjectTest = test::ViewTreeScriptFixture;

TEST_F(ParameterServiceScriptObjectTest, AReadBatchGivesTheValuesTheDriveHoldsNow) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    // Low byte first: D4 30 is 0x30D4, 12500, which the scaled display gives as 12.5; CD AB is
    // 0xABCD, 43981; 2A 00 is 42. The script reads each one as display text and as a plain
    // integer.
    drive_.Memory().SetParameter(1234, std::string("\xD4\x30", 2));
    drive_.Memory().SetParameter(5001, std::string("\xCD\xAB", 2));
    drive_.Memory().SetParameter(6001, std::string("\x2A\x00", 2));
    // The copies the service already holds lose their valid flag, so the getters can succeed only
    // if the batch has read the values again.
    for (int32_t upid : {1234, 5001, 6001})
      Service(window).GetParameter(upid)->ClearFlag(pfValid);
    EXPECT_EQ(test::RunScriptTask(Connected(
                  window,
                  "p.PrepareUpdate 1234 p.UpdateParameter 5001 p.UpdateParameter 6001 "
                  "p.UpdateParameter p.ExecuteUpdate 1234 p.GetParameterValue 1234 p.GetIntValue "
                  "5001 p.GetParameterValue 5001 p.GetIntValue 6001 p.GetParameterValue "
                  "6001 p.GetIntValue p.Disconnect")),
              "'12.5' 12500 'ABCDh' 43981 '42' 42");
  });
}

// Values changed on the drive behind the program's back: each read asks the drive again, also for
// a value the service holds.
TEST_F(ParameterServiceScriptObjectTest, AReadAsksTheDriveForAValueTheServiceHolds) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    const std::string read = "p.PrepareUpdate 1234 p.UpdateParameter 6001 p.UpdateParameter "
                             "p.ExecuteUpdate 1234 p.GetParameterValue 6001 p.GetIntValue";
    // The first run leaves valid copies of both values in the service: 5000 shown as '5', and 700.
    // The second run, with the same text, would return them again if the batch skipped values that
    // are valid.
    EXPECT_EQ(test::RunScriptTask(Connected(window, read)), "'5' 700");
    drive_.Memory().SetParameter(1234, std::string("\xD4\x30", 2));
    drive_.Memory().SetParameter(6001, std::string("\x2A\x00", 2));
    EXPECT_EQ(test::RunScriptTask(Connected(window, read)), "'12.5' 42");
  });
}

TEST_F(ParameterServiceScriptObjectTest, AReadThatGetsNoAnswerRaisesWithTheUPID) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    drive_.SetSilent(true);
    // Started as an object and not with RunScriptTask, which would only run the loop: the timeout
    // needs the test's clock to advance while the request stays unanswered.
    test::TScriptTaskRun run(
        Connected(window, "p.PrepareUpdate 1234 p.UpdateParameter p.ExecuteUpdate"));
    ASSERT_TRUE(RunAdvancingWhileUnanswered([&run] { return run.Ended(); }));
    // The run has ended by now, so Finish just collects the error text.
    const std::string error = run.Finish();
    EXPECT_EQ(error,
              "error: Runtime error: UPID 1234 is not read: " + GetDeviceErrorText(vrTimeout));
    KeepClockMoving();
  });
}

// Refused by the drive, by the parameter's range or because the drive takes no value for it: the
// script learns which value and why, and the drive keeps its value.
TEST_F(ParameterServiceScriptObjectTest, AWriteThatIsRefusedRaisesWithTheUPIDAndTheReason) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    // 0x31 is the 49 that the expected error text names.
    drive_.Memory().SetParameterErrors(1234, 0x31, 1);
    // The cases fail at different places. 1.5 mm is 1500, a good value that the drive itself turns
    // down; 70000 is above 65535, the largest UInt16; 7401 has a value in the drive but cannot be
    // written.
    const struct {
      const char* write;
      uint16_t upid;
      const char* error;
    } cases[] = {
        {"1234 '1.5'", 1234, "UPID 1234 is not written: Vesk error: 49 (the drive refused it)"},
        {"6001 '70000'", 6001, "UPID 6001 is not written: Value out of range of UInt16 type!"},
        {"7401 '3'", 7401, "UPID 7401 is not written: the drive takes no value for it"},
    };
    for (const auto& c : cases) {
      // Taken anew for each case, so the comparison after the script shows that this write has
      // left the drive's value alone.
      const std::string before = drive_.Memory().Parameter(c.upid);
      const std::string result = test::RunScriptTask(
          Connected(window, std::string("p.PrepareModify ") + c.write +
                                " p.SetParameterValue p.ExecuteModify"));
      // Only the start is compared, so the program may add text after the reason.
      EXPECT_TRUE(result.starts_with(std::string("error: Runtime error: ") + c.error)) << result;
      EXPECT_EQ(drive_.Memory().Parameter(c.upid), before) << c.write;
    }
  });
}

// What the program can check is checked before it asks whether to stop the running firmware: a
// write refused then asks nothing and the firmware runs on. A write taken asks; its Cancel leaves
// the value unwritten, which the script learns too.
TEST_F(ParameterServiceScriptObjectTest, ARefusedWriteStopsNoFirmware) {
  drive_.Memory().SetStatusWords({0xC000, 0, 0, 0});  // online, the firmware running
  // Logs in as "user" and not as "service" like the other tests, because the refusal for 6002
  // depends on a login that may not change it.
  LoginThen("user", "u1", [this](TTreeAppForm& window) {
    Settle(window);
    // Three batches on one object. SetParameterValue itself refuses 6002 for the login and 6001
    // for its range, whose message is popped; 7401 can be queued and is refused by ExecuteModify.
    // That leaves two messages on the stack, and each refusal must also have closed its batch, or
    // the next PrepareModify would raise.
    const std::string refused = test::RunScriptTask(Connected(
        window,
        "[B p.PrepareModify 6002 '5' p.SetParameterValue ] [B /Msg get ] tryexcept "
        "[B p.PrepareModify 6001 '70000' p.SetParameterValue ] [B pop ] tryexcept "
        "p.PrepareModify 7401 '3' p.SetParameterValue [B p.ExecuteModify ] [B /Msg get ] "
        "tryexcept"));
    EXPECT_EQ(refused,
              "'UPID 6002 is not written: the login may not change it' "
              "'UPID 7401 is not written: the drive takes no value for it'");
    // Registered only now: the three refused batches ran with no question expected, and the valid
    // write of 5 to 6001 is the one that asks.
    run_.dialogs.ExpectMessage("firmware is running", mrCancel);
    EXPECT_EQ(test::RunScriptTask(Connected(window,
                                            "p.PrepareModify 6001 '5' p.SetParameterValue "
                                            "[B p.ExecuteModify ] [B /Msg get ] tryexcept")),
              "'UPID 6001 is not written: the firmware was left running'");
    // Cancel must leave both things as they were: the running bit in the first status word and the
    // 700 of 6001.
    EXPECT_NE(drive_.Memory().StatusWords()[0] & sim::DriveMemory::kFirmwareRunning, 0);
    EXPECT_EQ(drive_.Memory().Parameter(6001), std::string("\xBC\x02", 2));
  });
}

// A value that cannot be queued, or that the drive refuses, ends its batch: nothing of the batch is
// sent, the turn goes back, and the script's next batch starts cleanly.
TEST_F(ParameterServiceScriptObjectTest, ABatchThatRaisedIsOverAndTheNextStartsCleanly) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    // The drive refuses 1234 a single time, so the second batch of that case can write the same
    // parameter with success.
    drive_.Memory().SetParameterErrors(1234, 0x31, 1);
    // Each case fails at another step: while a value is queued, when the drive answers, and while
    // a UPID is queued for reading. The follow-up batch leaves nothing on the stack, so the result
    // is the caught message alone.
    const struct {
      const char* failing;
      const char* next;
      const char* result;
    } cases[] = {
        {"p.PrepareModify 6001 '5' p.SetParameterValue 6002 '70000' p.SetParameterValue",
         "p.PrepareModify 6002 '6' p.SetParameterValue p.ExecuteModify",
         "'UPID 6002 is not written: Value out of range of UInt16 type!'"},
        {"p.PrepareModify 1234 '1.5' p.SetParameterValue p.ExecuteModify",
         "p.PrepareModify 1234 '2' p.SetParameterValue p.ExecuteModify",
         "'UPID 1234 is not written: Vesk error: 49 (the drive refused it)'"},
        {"p.PrepareUpdate 6001 p.UpdateParameter 4711 p.UpdateParameter",
         "p.PrepareUpdate 6001 p.UpdateParameter p.ExecuteUpdate",
         "'select parameter before using UpdateParameter: UPID 4711 is not in the tree of BOX1 on "
         "COM3'"},
    };
    for (const auto& c : cases) {
      // The failing batch and the next one share a script and its object "p". If the first were
      // still open, the next Prepare method would raise for the wrong state and the result would
      // be an error text.
      EXPECT_EQ(test::RunScriptTask(Connected(window, std::string("[B ") + c.failing +
                                                          " ] [B /Msg get ] tryexcept " + c.next)),
                c.result)
          << c.failing;
    }
    EXPECT_EQ(drive_.Memory().Parameter(6001), std::string("\xBC\x02", 2));  // never sent
    // 6002 holds the 6 of the follow-up batch and not the 70000 that was refused; 1234 holds D0
    // 07, which is 2000.
    EXPECT_EQ(drive_.Memory().Parameter(6002), std::string("\x06\x00", 2));
    EXPECT_EQ(drive_.Memory().Parameter(1234), std::string("\xD0\x07", 2));  // 2 mm
  });
}

TEST_F(ParameterServiceScriptObjectTest, AWriteBatchReachesTheDriveAndTheOpenList) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    // The list is opened before the write, so the new value can reach it only by an update of a
    // view that is already showing.
    TParAppViewForm& list = ShowList(window, "Values");
    EXPECT_EQ(Shown(list, "Max speed"), "5 mm");
    EXPECT_EQ(test::RunScriptTask(Connected(
                  window, "p.PrepareModify 1234 '1.5' p.SetParameterValue p.ExecuteModify")),
              "");
    // 1.5 mm is 1500, 0x05DC, stored with the low byte first.
    EXPECT_EQ(drive_.Memory().Parameter(1234), std::string("\xDC\x05", 2));
    // The drive has the value when the script ends, but the list may follow later in the message
    // loop, so its text is awaited.
    RunUntil([&list] { return Shown(list, "Max speed") == "1.5 mm"; });
  });
}

TEST_F(ParameterServiceScriptObjectTest, WhileTheScriptHoldsTheTurnTheListsReadWaits) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    TParAppViewForm& list = ShowList(window, "Values");
    Service(window).GetParameter(1234)->ClearFlag(pfValid);
    // The wait of 10 between queuing and ExecuteUpdate keeps the batch open until the test moves
    // the clock, which gives the list time to ask for its own read.
    test::TScriptTaskRun run(Connected(
        window, "p.PrepareUpdate 1234 p.UpdateParameter 10 wait p.ExecuteUpdate p.Disconnect"));
    // Both conditions are needed: the script could be waiting for something else before its batch
    // is open, and the batch is open for a moment before the wait begins. The context is tested
    // first, so "p" is looked up only while the script waits.
    RequireApplication().RunUntil([&run] {
      return run.Task().GetContext()->GetState() == csWaiting &&
             run.Object<TParameterServiceScriptObject>("p").State() ==
                 TParameterServiceScriptObject::psUpdateOpen;
    });
    // Counted once the script is held, so this number is also the index of the next request that
    // goes out.
    const size_t before = drive_.Requests().size();
    list.ActUpdate->Execute();
    RequireApplication().RunUntil([] { return true; });
    // The list's read is pending but has sent nothing, as the request count shows.
    EXPECT_TRUE(Busy(list));
    EXPECT_EQ(drive_.Requests().size(), before);
    // Ends the script's wait. Finish runs the loop without moving the clock, so this has to come
    // first.
    clock_.Advance(10);
    EXPECT_EQ(run.Finish(), "");
    RunUntil([&list] { return !Busy(list); });
    // The script's read went first.
    ASSERT_GT(drive_.Requests().size(), before);
    // The last two bytes are the UPID with the low byte first: D2 04 is 0x04D2, 1234.
    EXPECT_EQ(test::Hex(drive_.Requests()[before]), "88 00 D2 04");
  });
}

TEST_F(ParameterServiceScriptObjectTest, MethodsInTheWrongStateOrOnAnUnknownUPIDChangeNothing) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    // Prepares the case that expects 'Parameter not valid': GetIntValue raises for a copy without
    // the flag and does not fetch the value. No case may read 6001 in a batch before that one.
    Service(window).GetParameter(6001)->ClearFlag(pfValid);
    // In the expected texts @' stands for a quote inside a string. Operands pushed before the
    // protected block are still on the stack after the error, as 1234 and '1' show; those pushed
    // inside it, such as 4711, are gone. An unknown UPID in GetIntValue is reported under the name
    // GetParameterValue.
    const struct {
      const char* body;
      const char* result;
    } cases[] = {
        {"[B p.ExecuteUpdate ] [B /Msg get ] tryexcept",
         "'ExecuteUpdate isn@'t allowed in this state'"},
        {"[B p.DiscardModify ] [B /Msg get ] tryexcept",
         "'DiscardModify isn@'t allowed in this state'"},
        {"1234 '1' [B p.SetParameterValue ] [B /Msg get ] tryexcept",
         "1234 '1' 'SetParameterValue isn@'t allowed in this state'"},
        {"1234 [B p.UpdateParameter ] [B /Msg get ] tryexcept",
         "1234 'UpdateParameter isn@'t allowed in this state'"},
        {"p.PrepareUpdate [B p.PrepareModify ] [B /Msg get ] tryexcept "
         "[B 'x' p.Connect ] [B /Msg get ] tryexcept p.DiscardUpdate",
         "'PrepareModify isn@'t allowed in this state' 'Connect isn@'t allowed in this state'"},
        // The UPID and the drive whose tree does not have it.
        {"p.PrepareUpdate [B 4711 p.UpdateParameter ] [B /Msg get ] tryexcept",
         "'select parameter before using UpdateParameter: UPID 4711 is not in the tree of BOX1 "
         "on COM3'"},
        {"[B 4711 p.GetIntValue ] [B /Msg get ] tryexcept",
         "'select parameter before using GetParameterValue: UPID 4711 is not in the tree of BOX1 "
         "on COM3'"},
        {"p.PrepareModify [B 4711 '1' p.SetParameterValue ] [B /Msg get ] tryexcept",
         "'select parameter before using SetParameterValue: UPID 4711 is not in the tree of BOX1 "
         "on COM3'"},
        {"p.Disconnect [B 1234 p.GetParameterValue ] [B /Msg get ] tryexcept",
         "'select parameter before using GetParameterValue: no drive is connected'"},
        {"[B 6001 p.GetIntValue ] [B /Msg get ] tryexcept", "'Parameter not valid'"},
        {"1234 p.SelectParameter 5 p.GetROMValue", "5"},
    };
    // Every case gets a new context and a new "p" that is already connected, so a batch state or a
    // Disconnect does not carry over to the next object. The service behind them is the same
    // throughout.
    for (const auto& c : cases)
      EXPECT_EQ(test::RunScriptTask(Connected(window, c.body)), c.result) << c.body;
  });
}

}  // namespace
}  // namespace tav
