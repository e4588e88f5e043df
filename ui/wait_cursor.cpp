/*
 * Holds one wait, on the application or on a control, and passes it on by move; waiting_ marks the
 * guard that must end it.
 */
#include "ui/wait_cursor.h"

#include <utility>

#include "ui/application.h"
#include "ui/control.h"

namespace tav {

TWaitCursor::TWaitCursor() {
  if (TApplication* application = Application()) {
    application->BeginWait();
    waiting_ = true;
  }
}

TWaitCursor::TWaitCursor(TControl& control)
    : waiting_(true), control_(&control), previous_(control.Cursor()) {
  control.SetCursor(crHourGlass);
}

TWaitCursor::TWaitCursor(TWaitCursor&& other) noexcept
    : waiting_(std::exchange(other.waiting_, false)),
      control_(other.control_),
      previous_(other.previous_) {}

TWaitCursor& TWaitCursor::operator=(TWaitCursor&& other) noexcept {
  if (this == &other) return *this;
  // Ends the wait held so far, whose fields are overwritten next.
  End();
  waiting_ = std::exchange(other.waiting_, false);
  control_ = other.control_;
  previous_ = other.previous_;
  return *this;
}

void TWaitCursor::End() {
  // Clearing the flag here makes a second End, or one on a moved-from guard, do nothing.
  if (!std::exchange(waiting_, false)) return;
  if (control_) {
    control_->SetCursor(previous_);
  } else if (TApplication* application = Application()) {
    application->EndWait();
  }
}

}  // namespace tav
