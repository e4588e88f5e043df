#pragma once

#include "ui/qt/qt_control.h"
#include "ui/controls/tool_bar.h"

class QToolButton;

namespace tav {

// A flat button of a tool bar with its image from the tool bar's image list and its hint as tool
// tip; a button whose image the icon theme does not show shows its caption. A separator is a
// thin line.
class TQtToolButton : public TQtControl {
 public:
  explicit TQtToolButton(TToolButton& control);
  int TextWidth() const override;

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  static QWidget* MakeWidget(TToolButton& control);
  const TToolBar* Bar() const;
  void ShowFace();

  TToolButton& tool_button_;
  QToolButton* button_;  // nullptr for a separator
};

}  // namespace tav
