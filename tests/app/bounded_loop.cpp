#include "tests/app/bounded_loop.h"

#include "ui/application.h"
#include "ui/timer.h"

namespace tav::test {

bool RunLoopBounded(const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + kLoopBound;
  // Wakes the loop, which otherwise sleeps until the program has work, to look at the time.
  TTimer wake(nullptr);
  wake.SetInterval(500);
  wake.OnTimer = [](TComponent&) {};
  bool held = false;
  RequireApplication().RunUntil([&] {
    held = done();
    return held || std::chrono::steady_clock::now() > give_up;
  });
  return held;
}

}  // namespace tav::test
