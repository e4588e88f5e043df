#pragma once

#include <QtCore/QObject>
#include <chrono>

#include "ui/desktop.h"

namespace tav {

class TApplication;

// The desktop's default programs, the keyboard's modifiers and the beep as Qt knows them. A file
// or address goes to the desktop's launcher (xdg-open), whose exit status tells whether a program
// took it; the GUI thread goes on meanwhile. A launcher still running after the time-out is taken
// to have started one that shows the file (it waits for that program on some desktops, or has
// become it); it runs on when this program ends.
class TQtDesktop : public TDesktop {
 public:
  static constexpr std::chrono::milliseconds kLaunchTimeOut{10000};

  explicit TQtDesktop(TApplication& application,
                      std::chrono::milliseconds launch_time_out = kLaunchTimeOut);
  TQtDesktop(const TQtDesktop&) = delete;
  TQtDesktop& operator=(const TQtDesktop&) = delete;

  void OpenWithShell(const std::string& target, std::function<void()> not_shown) override;
  TShiftState HeldKeys() const override;
  void Beep() override;
  // The launchers whose answer it still waits for.
  int Launching() const { return launching_; }

 private:
  TApplication& application_;
  const std::chrono::milliseconds launch_time_out_;
  QObject launchers_;  // the parent of the watch of each launcher still running
  int launching_ = 0;
};

}  // namespace tav
