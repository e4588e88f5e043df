/*
 * Keeps raw pointers to the open windows and takes presence in the list as the proof that a
 * pointer may still be used. Closing by program and closing by the user both remove the window
 * through FindWindow, and whichever comes first reports it, so OnClose is called once per window.
 */
#include "device/logs/log_window_manager.h"

#include <algorithm>

namespace tav {

TLogWindowManager* LogWindowManager = nullptr;

TLogWindowManager::~TLogWindowManager() {
  // The list is emptied before the windows are deleted: should a window report its closing now,
  // WindowClosed finds nothing and calls no handler.
  const std::vector<TLogWindow*> windows = std::move(windows_);
  windows_.clear();
  for (TLogWindow* window : windows) delete window;
}

TLogWindow& TLogWindowManager::OpenWindow(const std::string& caption,
                                          TLogWindow::TWindowEvent on_abort) {
  auto* window = new TLogWindow(nullptr);
  window->SetCaption(caption);
  window->OnAbort = std::move(on_abort);
  window->OnClosed = [this](TLogWindow& closed) { WindowClosed(closed); };
  window->Show();
  windows_.push_back(window);
  if (OnOpen) OnOpen(*window);
  return *window;
}

void TLogWindowManager::CloseWindow(TLogWindow* window) {
  // The pointer is only compared until it is found. Removing it before Close keeps WindowClosed
  // from calling OnClose a second time.
  if (!FindWindow(window, true)) return;
  if (OnClose) OnClose(*window);
  window->Close();
}

void TLogWindowManager::AddLine(TLogWindow* window, const std::string& text) {
  if (FindWindow(window, false)) window->OutMemo->Lines().Add(text);
}

TLogWindow* TLogWindowManager::FindWindow(const TLogWindow* window, bool remove) {
  auto found = std::find(windows_.begin(), windows_.end(), window);
  if (found == windows_.end()) return nullptr;
  TLogWindow* listed = *found;
  if (remove) windows_.erase(found);
  return listed;
}

// Closed by the user, or by CloseWindow, which has taken it out of the list already.
void TLogWindowManager::WindowClosed(TLogWindow& window) {
  if (FindWindow(&window, true) && OnClose) OnClose(window);
}

}  // namespace tav
