/*
 * Runs a check in the program by setting after_login_ before calling Login.
 */
#include "tests/scripting/program_script_fixture.h"

namespace tav::test {

void ProgramScriptFixture::InProgram(const std::function<void()>& check) {
  after_login_ = [check](TTreeAppForm&) { check(); };
  Login(0, {"-NoAuto"}, PrepareCOM3);
}

}  // namespace tav::test
