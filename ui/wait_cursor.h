#pragma once

#include "ui/graphics.h"

namespace tav {

class TControl;

// Shows the hourglass while a long operation runs, over the whole program or over one control
// (a form), and gives back what showed before on every path out, an exception's included.
// Moved into a field, the wait lasts until the field lets it go: an operation whose answer
// comes later (a request to a service) ends the wait there, and the guard still ends it if the
// request itself raised before the move.
class TWaitCursor {
 public:
  TWaitCursor();  // over the whole program; nothing without an application object
  explicit TWaitCursor(TControl& control);  // over the control, which outlives the guard
  ~TWaitCursor() { End(); }
  TWaitCursor(TWaitCursor&& other) noexcept;
  TWaitCursor& operator=(TWaitCursor&& other) noexcept;
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  void End();

  bool waiting_ = false;
  TControl* control_ = nullptr;  // nullptr: the whole program
  TCursor previous_ = crDefault;  // the control's
};

}  // namespace tav
