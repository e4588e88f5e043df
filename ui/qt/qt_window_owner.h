#pragma once

class QWidget;

namespace tav {

// Gives a top-level window, before it shows, the window it belongs to: the desktop keeps it above
// that window and minimises it with it, and it has no task-bar button of its own. Without an
// owner (or with one not yet on the screen) it is a window of its own with a task-bar button.
void SetWindowOwner(QWidget& window, const QWidget* owner);

}  // namespace tav
