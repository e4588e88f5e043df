/*
 * Holds a value clamped to a range and fires OnChange when it changes; SetValue also reports
 * Changed(asValue), UserSetValue does not.
 */
#include "ui/controls/spin_edit.h"

#include <algorithm>

namespace tav {

void TSpinEdit::SetValue(int value) {
  value = std::clamp(value, min_, max_);
  if (value == value_) return;
  value_ = value;
  Changed(asValue);
  if (OnChange) OnChange(*this);
}

void TSpinEdit::SetRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  Changed(asValue);
  // A narrower range can pull the value in: 80 becomes 50 under 0 to 50, and OnChange fires.
  SetValue(value_);
}

void TSpinEdit::UserSetValue(int value) {
  value = std::clamp(value, min_, max_);
  if (value == value_) return;
  value_ = value;
  if (OnChange) OnChange(*this);
}

}  // namespace tav
