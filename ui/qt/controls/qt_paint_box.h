#pragma once

#include "ui/controls/paint_box.h"
#include "ui/qt/qt_control.h"

namespace tav {

// A widget that lets the model paint it and hears its mouse.
class TQtPaintBox : public TQtControl {
 public:
  explicit TQtPaintBox(TPaintBox& control);
  ~TQtPaintBox() override;

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  class TPaintWidget;
  TPaintBox& paint_box_;
};

}  // namespace tav
