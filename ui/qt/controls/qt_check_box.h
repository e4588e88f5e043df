#pragma once

#include "ui/controls/check_box.h"
#include "ui/qt/qt_control.h"

class QCheckBox;

namespace tav {

// A check box; the model decides the state a click leaves.
class TQtCheckBox : public TQtControl {
 public:
  explicit TQtCheckBox(TCheckBox& control);
  int TextWidth() const override;

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  TCheckBox& check_box_;
  QCheckBox* widget_;
};

}  // namespace tav
