/*
 * Runs short scripts against the UnitService script object on a logged-in drive and compares what
 * they leave on the stack, as text. The cases cover use before, during and after a connection, and
 * a connection to a device that does not exist. Calls expected to fail run under tryexcept, so the
 * error's message becomes the result.
 */
#include "scripting/services/unit_script_object.h"

#include <gtest/gtest.h>

#include <string>

#include "app/forms/tree_app_form.h"
#include "device/devices/device.h"
#include "tests/scripting/program_script_fixture.h"
#include "tests/scripting/script_task_run.h"

namespace tav {
namespace {

class UnitScriptObjectTest : public test::ProgramScriptFixture {};

// The drive's tree declares the unit 1, "Position", in metres, millimetres and inches.
TEST_F(UnitScriptObjectTest, TheUnitsOfTheDrivesTreeShowInEachSystem) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    const std::string device = test::ScriptString(window.CurrentDevice()->Name());
    // The second case's result stops at 'Position': GetBaseUnit, GetSize and SetOffset leave
    // nothing behind, nor do the two 1s before them. In a result, @' is a quote inside a quoted
    // text.
    const struct {
      std::string body;
      const char* result;
    } cases[] = {
        {"[B 'SI' 1 u.GetOffset ] [B /Msg get ] tryexcept", "'UnitService: not connected'"},
        {device + " u.Connect 'English' 1 u.GetOffset 'English' 1 u.GetScale 'Metric' 1 "
                  "u.GetScale 'SI' 1 u.GetOffset 1 u.GetCaption 1 u.GetBaseUnit 1 u.GetSize "
                  "u.SetOffset",
         "0.0 1.0 0.001 0.0 'Position'"},
        {device + " u.Connect [B 'Kelvin' 1 u.GetScale ] [B /Msg get ] tryexcept",
         "'StrToUnitSystem: unit system with ID @'Kelvin@' not found'"},
        {device + " u.Connect [B 'SI' 9 u.GetScale ] [B /Msg get ] tryexcept",
         "'UnitService: unit 9 not found'"},
        {device + " u.Connect u.Disconnect [B 1 u.GetCaption ] [B /Msg get ] tryexcept",
         "'UnitService: not connected'"},
        {"[B 'NoSuchDevice' u.Connect ] [B /Msg get ] tryexcept [B 1 u.GetCaption ] "
         "[B /Msg get ] tryexcept",
         "'TDeviceManager.GetDevice: device with name @'NoSuchDevice@' not found' "
         "'UnitService: not connected'"},
    };
    for (const auto& c : cases) {
      // Each case defines its own u, so no connection carries over from the case before.
      EXPECT_EQ(test::RunScriptTask("[B /u UnitService def " + c.body + " ]"), c.result)
          << c.body;
    }
  });
}

}  // namespace
}  // namespace tav
