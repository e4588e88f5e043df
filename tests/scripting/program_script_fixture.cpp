#include "tests/scripting/program_script_fixture.h"

#include <memory>

#include "ui/application.h"

namespace tav::test {

void ProgramScriptFixture::InProgram(const std::function<void()>& check) {
  after_login_ = [check](TTreeAppForm&) { check(); };
  Login(0, {"-NoAuto"}, PrepareCOM3);
}

void ProgramScriptFixture::RunAdvancing(const std::function<bool()>& done) {
  // An idle handler that has work keeps the loop from sleeping while the clock moves on.
  const auto advancing = std::make_shared<bool>(true);
  RequireApplication().AddIdleHandler([this, advancing] {
    if (!*advancing) return true;
    clock_.Advance(100);
    return false;
  });
  RequireApplication().RunUntil(done);
  *advancing = false;
}

}  // namespace tav::test
