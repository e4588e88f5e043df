/*
 * Tests the scripts' CAN port against a virtual bus, without hardware or real time. The fixture
 * installs the bus as the source of drivers and records each frame it hears. One test compares
 * those frames with what the scripts sent. The other steps a script through its waits by sending
 * frames and advancing the clock, using the number of operands to know how far it has come.
 */
#include "scripting/ports/can_port_script_object.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "script/interpreter/sl_context.h"
#include "tests/scripting/script_class_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "tests/sim/virtual_can_bus.h"
#include "tests/support/manual_timer_clock.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

using THeard = std::vector<std::pair<uint32_t, std::string>>;

// The scripts' CAN drivers on a virtual bus, whose frames the test hears and sends; time-outs
// wait for the test's clock. Each script starts with the port open at "p".
class CANPortScriptObjectTest : public test::ScriptClassFixture {
 protected:
  CANPortScriptObjectTest() {
    bus_.InstallFactory();
    bus_.AddListener([this](uint32_t ident, const std::string& data) {
      heard_.emplace_back(ident, data);
    });
  }

  static std::string Script(const std::string& body) {
    return "[B /p CANComPort def p.Open " + body + " ]";
  }
  // Runs the loop until the script waits with that many operands.
  void RunUntilWaiting(test::TScriptTaskRun& run, int32_t operands) {
    application_.RunUntil([&] {
      const TSLContext& context = *run.Task().GetContext();
      // The state alone could still be that of an earlier wait; the operand count tells which one
      // the script has reached.
      return context.GetState() == csWaiting && context.OperandStack().GetCount() == operands;
    });
  }

  test::ManualTimerClock clock_;
  sim::VirtualCanBus bus_;
  THeard heard_;
};

// SendData takes an identifier, a count and a text: "291 3 'abcdef'" sends 'abc'. A count that is
// negative, above the text's length or too large for a frame raises and sends nothing. The #1 in
// each result comes from the p.Open in Script.
TEST_F(CANPortScriptObjectTest, AFrameGoesOutWithTheCountOfBytesAFrameCanCarry) {
  const struct {
    const char* body;
    const char* result;
    THeard heard;
  } cases[] = {
      {"291 3 'abcdef' p.SendData 7 0 '' p.SendData", "#1", {{291, "abc"}, {7, ""}}},
      {"[B 1 9 'abcdefghi' p.SendData ] [B /Msg get ] tryexcept",
       "#1 'CANComPort.SendData: count 9 out of range'", {}},
      {"[B 1 3 'ab' p.SendData ] [B /Msg get ] tryexcept",
       "#1 'CANComPort.SendData: count 3 out of range'", {}},
      {"[B 1 -1 'ab' p.SendData ] [B /Msg get ] tryexcept",
       "#1 'CANComPort.SendData: count -1 out of range'", {}},
  };
  for (const auto& c : cases) {
    // Drops the frames of the case before, so that a refused send is seen to leave the list empty.
    heard_.clear();
    EXPECT_EQ(test::RunScriptTask(Script(c.body)), c.result) << c.body;
    EXPECT_EQ(heard_, c.heard) << c.body;
  }
}

TEST_F(CANPortScriptObjectTest, AFrameBeforeTheWaitDoesNotEndItOneDuringItDoes) {
  test::TScriptTaskRun run(Script(
      "10 wait p.GetDataStr 0 p.WaitResponse p.GetIdent p.GetDataStr p.GetExpired 5 "
      "p.WaitResponse p.GetExpired"));
  RunUntilWaiting(run, 1);
  bus_.Transmit(0x55, "early");
  const TCANComDrv& driver = run.Object<TCANPortScriptObject>("p").Driver();
  // The early frame has to be in before the clock moves on; otherwise it could arrive during
  // WaitResponse and end it.
  ASSERT_TRUE(test::WaitUntil([&] { return driver.Response() == "early"; }));
  clock_.Advance(10);
  RunUntilWaiting(run, 2);
  // This frame ends the wait and adds three operands to the two already there: 102, which is 0x66,
  // then 'late' and #0 for not expired. The last WaitResponse gets no frame, so advancing by 5
  // lets it expire with #1.
  bus_.Transmit(0x66, "late");
  RunUntilWaiting(run, 5);
  clock_.Advance(5);
  EXPECT_EQ(run.Finish(), "#1 'early' 102 'late' #0 #1");
}

}  // namespace
}  // namespace tav
