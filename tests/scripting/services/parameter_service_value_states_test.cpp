// What a script's getters give of a value in each of its states: never from memory, and of a drive
// back, which may have restarted, what it holds now.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "app/forms/tree_app_form.h"
#include "device/devices/device.h"
#include "device/status/status_service.h"
#include "runtime/msg_dlg_types.h"
#include "tests/scripting/script_task_run.h"
#include "tests/scripting/services/parameter_script_fixture.h"
#include "tests/sim/drive_memory.h"

namespace tav {
namespace {

// Each getter of the script's parameters of three types, what it gives or raises.
const char* const kGetters =
    "[B 6001 p.GetParameterValue ] [B /Msg get ] tryexcept "
    "[B 6001 p.GetIntValue ] [B /Msg get ] tryexcept "
    "[B 5004 p.GetParameterValue ] [B /Msg get ] tryexcept "
    "[B 5006 p.GetParameterValue ] [B /Msg get ] tryexcept";
const char* const kRead =
    "p.PrepareUpdate 6001 p.UpdateParameter 5004 p.UpdateParameter 5006 p.UpdateParameter "
    "p.ExecuteUpdate";

std::string Four(const std::string& text) {
  const std::string quoted = "'" + text + "'";
  return quoted + " " + quoted + " " + quoted + " " + quoted;
}

class ParameterServiceValueStatesTest : public test::ViewTreeScriptFixture {
 protected:
  // Writes the three values to the drive as it holds them after a start.
  void SetThree(uint16_t gain, const std::string& label, uint16_t mode) {
    drive_.Memory().SetParameter(6001, std::string{static_cast<char>(gain & 0xFF),
                                                   static_cast<char>(gain >> 8)});
    drive_.Memory().SetParameter(5004, label);
    drive_.Memory().SetParameter(5006, std::string{static_cast<char>(mode), '\0'});
  }
};

// One table over the states of a value and the getters of an integer, a text and an enumeration.
TEST_F(ParameterServiceValueStatesTest, NoGetterAnswersWithAValueTheDriveDidNotGive) {
  // The drive lacks the three at the login: the user goes on without them.
  for (uint16_t upid : {5004, 5006, 6001}) drive_.Memory().SetParameterErrors(upid, 0xC0, 1);
  ExpectLogin("service", "s2");
  for (const char* hex : {"138C", "138E", "1771"})
    run_.dialogs.ExpectMessage(std::string("UPID = ") + hex + "h does not exist!", mrIgnore);
  after_login_ = [this](TTreeAppForm& window) {
    Settle(window);
    const auto run = [&window](const std::string& body) {
      return test::RunScriptTask(Connected(window, body));
    };
    const struct {
      const char* state;
      std::function<void()> enter;
      std::string getters;
    } states[] = {
        {"never read", [] {}, Four("Parameter not valid")},
        {"read failed",
         [&] {
           ASSERT_EQ(run(kRead), "");
           for (uint16_t upid : {6001, 5004, 5006})
             drive_.Memory().SetParameterErrors(upid, 0x31, 1);
           ASSERT_NE(run(std::string("[B ") + kRead + " ] [B /Msg get ] tryexcept"), "");
         },
         Four("Parameter not valid")},
        {"drive lost",
         [&] {
           ASSERT_EQ(run(kRead), "");
           ASSERT_EQ(run(kGetters), "'700' 700 'Axis' '1'");
           EndDrive(window);
         },
         Four("the connection to the drive is lost")},
        {"drive back, restarted",
         [&] {
           SetThree(5, "Back", 0);
           StartDrive(window);
         },
         "'5' 5 'Back' '0'"},
        {"offline",
         [&] {
           TDevice& device = *window.CurrentDevice();
           dynamic_cast<TStatusService&>(device.GetService("StatusService")).GoOffline();
           ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&device] {
             return device.DeviceType() == dtOffline && device.State() == dsStarted;
           }));
         },
         "'5' 5 'Back' '0'"},
    };
    for (const auto& state : states) {
      state.enter();
      EXPECT_EQ(run(kGetters), state.getters) << state.state;
    }
    KeepClockMoving();
  };
  Login(1, parameters_, PrepareCOM3);
}

}  // namespace
}  // namespace tav
