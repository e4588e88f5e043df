#pragma once

#include <QtCore/QObject>

namespace tav {

// Gives every top-level window of the program, as it shows, the X screen's default colormap
// instead of the one Qt creates for the same visual and nobody installs. A window mapped or raised
// over another window of that uninstalled colormap shows none of its drawing on an X server that
// does not composite it (Xvfb: a black rectangle until the window is moved), as a question asked
// over a window that another of the program's windows covers did. Nothing on other platforms.
class TScreenColormap : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tav
