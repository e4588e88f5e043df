/*
 * Keeps min_ <= position_ <= max_ through every change.
 */
#include "ui/controls/progress_bar.h"

#include <algorithm>

namespace tav {

void TProgressBar::SetRange(int min, int max) {
  min_ = min;
  // A max below min is raised to it: 10 and 5 give the range 10 to 10.
  max_ = std::max(min, max);
  position_ = std::clamp(position_, min_, max_);
  Changed(asValue);
}

void TProgressBar::SetPosition(int position) {
  position = std::clamp(position, min_, max_);
  if (position == position_) return;
  position_ = position;
  Changed(asValue);
}

}  // namespace tav
