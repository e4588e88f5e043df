#pragma once

#include "ui/component.h"

namespace tav {

// Fires OnTimer on the GUI thread every Interval milliseconds while enabled.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  void SetInterval(int interval_ms);  // restarts the count

  TNotifyEvent OnTimer;

  void Fire();  // by the application's loop

 private:
  void Restart();

  bool enabled_ = true;
  int interval_ = 1000;
};

}  // namespace tav
