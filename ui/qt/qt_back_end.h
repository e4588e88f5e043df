#pragma once

#include <memory>
#include <thread>

#include "ui/event_source.h"
#include "ui/renderer.h"

class QApplication;
class QAbstractEventDispatcher;
class QTimer;
class QWidget;

namespace tav {

class TApplication;
class TQtClipboard;
class TQtDesktop;
class TQtDialogs;
class TQtPrinter;
class TScreenColormap;

// The Qt 6 Widgets back end of an application object: creates the QApplication, lets the
// application's loop handle Qt's events (sleeping in Qt's wait, woken by Post and Wake, with a
// timer armed at the next timer's due time only), shows forms through one adapter per control
// kind, and brings Qt's dialogs, clipboard and printer. Lives on the GUI thread, within the
// application.
class TQtBackEnd : public TEventSource, public TRenderer {
 public:
  explicit TQtBackEnd(TApplication& application);
  ~TQtBackEnd() override;
  TQtBackEnd(const TQtBackEnd&) = delete;
  TQtBackEnd& operator=(const TQtBackEnd&) = delete;

  bool ProcessEvents() override;
  void WaitForEvents(int timeout_ms) override;
  void WakeUp() override;

  std::unique_ptr<TControlPeer> CreatePeer(TControl& control) override;
  std::unique_ptr<TMenuPeer> CreateMenuPeer(TMenu& menu) override;
  std::unique_ptr<TCanvas> CreateScreenCanvas() override;
  void ShowScreenCursor(TCursor cursor) override;
  void ShowProgramIcon(const std::string& file) override;

  // The widget that shows a control (a form's window), or nullptr while it has none.
  static QWidget* Widget(const TControl& control);

 private:
  class TInputBlocker;

  TApplication& application_;
  int argc_ = 1;
  std::unique_ptr<QApplication> qt_;
  QAbstractEventDispatcher* dispatcher_;
  std::unique_ptr<QTimer> next_timer_;
  std::unique_ptr<TQtDialogs> dialogs_;
  std::unique_ptr<TQtClipboard> clipboard_;
  std::unique_ptr<TQtDesktop> desktop_;
  std::unique_ptr<TQtPrinter> printer_;
  std::unique_ptr<TInputBlocker> input_blocker_;
  std::unique_ptr<TScreenColormap> screen_colormap_;
  bool cursor_overridden_ = false;  // the program's cursor stands over every widget's
  std::jthread font_warm_up_;        // ends before QApplication does
};

}  // namespace tav
