#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device/forms/log_window.h"

namespace tav {

// Keeps the open log windows, in which long operations report their progress, and tells the
// main form when one opens or closes so that it can list it among its windows. A window leaves
// the list when it is closed, by CloseWindow or by the user. GUI thread only.
class TLogWindowManager {
 public:
  using TWindowEvent = std::function<void(TLogWindow& window)>;

  TLogWindowManager() = default;
  ~TLogWindowManager();  // frees the listed windows
  TLogWindowManager(const TLogWindowManager&) = delete;
  TLogWindowManager& operator=(const TLogWindowManager&) = delete;

  // Shows a new window with the caption whose button calls on_abort, and calls OnOpen.
  TLogWindow& OpenWindow(const std::string& caption, TLogWindow::TWindowEvent on_abort);
  // A window no longer listed is left alone: the user may have closed it.
  void CloseWindow(TLogWindow* window);  // calls OnClose, then closes it
  void AddLine(TLogWindow* window, const std::string& text);
  // The window when it is listed (taken out of the list when remove is set), else nullptr.
  TLogWindow* FindWindow(const TLogWindow* window, bool remove);
  int Count() const { return static_cast<int>(windows_.size()); }

  TWindowEvent OnOpen;
  TWindowEvent OnClose;

 private:
  void WindowClosed(TLogWindow& window);

  std::vector<TLogWindow*> windows_;  // in the order opened
};

// The one log window manager; nullptr until the start-up creates it.
extern TLogWindowManager* LogWindowManager;

}  // namespace tav
