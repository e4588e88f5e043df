#pragma once

#include "ui/controls/group_box.h"
#include "ui/qt/qt_control.h"

class QGroupBox;

namespace tav {

// A titled frame; the model places the controls inside it.
class TQtGroupBox : public TQtControl {
 public:
  explicit TQtGroupBox(TGroupBox& control);
  int TextWidth() const override;
  // The room the caption takes above the contents.
  int TextHeight() const override;

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  TGroupBox& group_box_;
  QGroupBox* widget_;
};

}  // namespace tav
