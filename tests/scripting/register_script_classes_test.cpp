#include "scripting/register_script_classes.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/scripting/program_script_fixture.h"

namespace tav {
namespace {

class RegisterScriptClassesTest : public test::ProgramScriptFixture {};

// A script run at start without windows logs in to the drive, reads its name and logs out.
TEST_F(RegisterScriptClassesTest, AStartScriptWithoutWindowsReadsTheDrivesName) {
  run_.data_home.WriteFile(
      "name.sct",
      "[B /d Device def 'PortName' 'COM3' 'UserName' 'SERVICE' 'Password' 's2' 3 'BOX7' "
      "'TavrioOnline' d.CreateDevice /p ParameterService def 'BOX7' p.Connect p.PrepareUpdate "
      "1000 p.UpdateParameter p.ExecuteUpdate 'name.txt' 1000 p.GetParameterValue saveobj "
      "p.Disconnect d.DestroyDevice ]");
  run_.dialogs = {};  // without windows nobody asks for the language
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto", "-Script:" + run_.data_home.Path("name.sct")},
                     PrepareCOM3),
            0);
  EXPECT_EQ(run_.data_home.ReadFile("name.txt"), "'BOX1' ");
  EXPECT_EQ(Requests().back(), "02");
}

}  // namespace
}  // namespace tav
