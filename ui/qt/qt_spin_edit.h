/*
 * Declares the Qt peer that shows a spin edit as a QSpinBox, updated through Apply.
 */
#pragma once

#include "ui/spin_edit.h"
#include "ui/qt/qt_control.h"

class QSpinBox;

namespace tav {

class TQtSpinEdit : public TQtControl {
 public:
  explicit TQtSpinEdit(TSpinEdit& control);

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  TSpinEdit& spin_edit_;
  QSpinBox* widget_;
};

}  // namespace tav
