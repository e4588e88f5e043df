#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>
#include <memory>
#include <stdexcept>

#include "ui/control.h"

namespace tav {

// The base of the Qt adapters: mirrors the state every control has (bounds, visibility,
// enabled, font) on its widget and turns the widget's keys, focus, double clicks and context
// menus into the control's user actions. Each kind's adapter adds its own aspects and signals.
class TQtControl : public TControlPeer {
 public:
  TQtControl(TControl& control, QWidget* widget);
  ~TQtControl() override;  // the widget goes at the next safe point of the loop

  QWidget* Widget() const { return widget_; }
  virtual QWidget* Container() const { return widget_; }  // where child controls' widgets go
  // Shows the whole state of the control; the back end calls it once the adapter is made.
  void ShowAll();
  void Changed(TAspect aspect, int index) final;
  int TextHeight() const override;  // of the widget's kind
  virtual void ChildMoved() {}  // a child control's widget moved or resized

  // The adapter of a control, when it has one.
  static TQtControl* Of(const TControl& control);
  // The adapter whose widget this is, when the widget shows a control.
  static TQtControl* OfWidget(const QWidget& widget);
  TControl& Control() const { return control_; }
  // The format of the program's own drags, which carry nothing: the source is in-process.
  static constexpr const char* kDragFormat = "application/x-tavcmdr-drag";
  // The parent widget for a control's widget: its parent control's container.
  static QWidget* ParentWidget(const TControl& control);

 protected:
  virtual void Apply(TAspect aspect, int index) = 0;  // the kind's own aspects
  // Where the control's colour goes: the ground of the widget, or of a field that takes input.
  virtual QPalette::ColorRole ColorRole() const { return QPalette::Window; }
  // Runs a user action on the model; an exception shows as a message. False when the
  // adapter was freed by it, so that the caller touches nothing of it any more.
  template <typename Action>
  bool UserAction(Action&& action);
  // Connections live as long as this object, so no signal reaches a freed adapter.
  QObject* Context() const { return context_.get(); }
  // While one lives, the widget's signals come from showing the model, not from the user.
  class TApplyingScope {
   public:
    explicit TApplyingScope(TQtControl& control) : count_(control.applying_) { ++count_; }
    ~TApplyingScope() { --count_; }
    TApplyingScope(const TApplyingScope&) = delete;
    TApplyingScope& operator=(const TApplyingScope&) = delete;

   private:
    int& count_;
  };
  // Also watch this widget (a scroll area's viewport) for keys, clicks and menus.
  void WatchEvents(QWidget* widget);

  TControl& control_;

 private:
  class TEventFilter;
  bool FilterEvent(QObject* watched, QEvent* event);
  void RunDrag();
  static void ShowException(const std::exception& e);

  QPointer<QWidget> widget_;
  std::unique_ptr<QObject> context_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  int applying_ = 0;
};

template <typename Action>
bool TQtControl::UserAction(Action&& action) {
  if (applying_ > 0) return true;  // the widget follows the model: no user action
  const std::weak_ptr<int> alive = alive_;
  try {
    action();
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(std::runtime_error("Unknown exception"));
  }
  return !alive.expired();
}

}  // namespace tav
