#pragma once

#include "ui/form.h"
#include "ui/qt/qt_control.h"

class QVBoxLayout;

namespace tav {

// A top-level window: the menu bar, if any, above a client area that holds the controls and
// has the form's size. The user's resizing and closing go to the model, which decides.
class TQtForm : public TQtControl {
 public:
  explicit TQtForm(TForm& control);
  ~TQtForm() override;
  QWidget* Container() const override { return client_; }

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  class TWindowFilter;
  static Qt::WindowFlags WindowFlags(const TForm& form);
  int MenuHeight() const;  // of the menu bar above the client area, if any
  void ShowBounds();
  void ShowMenu();
  void ShowWindow();  // state, minimum size and icon
  void ShowOwner();   // the window it belongs to, before it shows
  void ToFront();     // raised and active, its active control focused
  // Keeps the window in the screen's work area, no larger than it; when it shows, puts it where
  // its kind goes: a dialog in the middle of the window it belongs to, a tool window beside it.
  void PlaceOnScreen(bool showing);
  QWidget* Anchor() const;  // the window it was opened from, or nullptr
  int TitleWidth() const;   // the least client width that shows the title whole

  TForm& form_;
  QVBoxLayout* layout_;
  QWidget* client_;
  std::unique_ptr<TWindowFilter> window_filter_;
  bool placed_ = false;  // shown once: a tool window keeps its place from then on
  bool following_move_ = false;  // the model takes the place the window has: nothing to show
};

}  // namespace tav
