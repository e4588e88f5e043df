#include "scripting/timers/tick_timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/scripting/script_class_fixture.h"
#include "tests/scripting/script_task_run.h"

namespace tav {
namespace {

// The timers read a clock at 1000 ms that only the test moves on.
class TickTimerTest : public test::ScriptClassFixture {
 protected:
  TickTimerTest() {
    TTickTimer::SetClock([this] { return now_; });
  }
  ~TickTimerTest() override { TTickTimer::SetClock(nullptr); }

  int64_t now_ = 1000;
};

TEST_F(TickTimerTest, ATimerExpiresOnceTheClockHasPassedItsDeadline) {
  const struct {
    const char* start;  // script text before the clock moves
    int64_t advance;
    const char* result;
  } cases[] = {
      {"", 0, "#1 -1000"},           // never started
      {"0 t.Start", 0, "#0 0"},      // expires only after a millisecond more
      {"0 t.Start", 1, "#1 -1"},
      {"50 t.Start", 49, "#0 1"},
      {"-5 t.Start", 0, "#1 -5"},
      // Far deadlines stay in the future instead of wrapping into the past.
      {"9223372036854775807 t.Start", 1000000, "#0 9223372036853774807"},
      {"-9223372036854775807 t.Start", 0, "#1 -9223372036854775807"},
  };
  for (const auto& c : cases) {
    now_ = 1000;
    test::TScriptTaskRun run(std::string("[B /t Timer def ") + c.start + " ]");
    ASSERT_EQ(run.Finish(), "") << c.start;
    now_ += c.advance;
    EXPECT_EQ(run.Then("[B t.IsExpired t.TicksToGo ]"), c.result) << c.start;
  }
}

}  // namespace
}  // namespace tav
