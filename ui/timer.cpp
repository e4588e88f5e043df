/*
 * Asks the application to start or stop the timer whenever its settings change; without an
 * application only the fields change.
 */
#include "ui/timer.h"

#include "ui/application.h"

namespace tav {

TTimer::TTimer(TComponent* owner) : TComponent(owner) { Restart(); }

TTimer::~TTimer() {
  if (TApplication* application = Application()) application->StopTimer(*this);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void TTimer::SetInterval(int interval_ms) {
  interval_ = interval_ms;
  Restart();
}

void TTimer::Fire() {
  if (OnTimer) OnTimer(*this);
}

void TTimer::Restart() {
  TApplication* application = Application();
  if (!application) return;
  // An interval of 0 or less stops the timer while Enabled stays true.
  if (enabled_ && interval_ > 0) {
    application->StartTimer(*this);
  } else {
    application->StopTimer(*this);
  }
}

}  // namespace tav
