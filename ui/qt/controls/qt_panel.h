#pragma once

#include "ui/controls/panel.h"
#include "ui/qt/qt_control.h"

class QLabel;

namespace tav {

// A framed area with its caption in the middle.
class TQtPanel : public TQtControl {
 public:
  explicit TQtPanel(TPanel& control);
  int TextWidth() const override;

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  TPanel& panel_;
  QLabel* widget_;
};

}  // namespace tav
