/*
 * Declares the adapter that shows a TSpinEdit as a QSpinBox and hands the value the user sets back
 * to the model.
 */
#pragma once

#include "ui/qt/qt_control.h"
#include "ui/controls/spin_edit.h"

class QSpinBox;

namespace tav {

// A spin box for whole numbers.
class TQtSpinEdit : public TQtControl {
 public:
  explicit TQtSpinEdit(TSpinEdit& control);

 protected:
  QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
  void Apply(TAspect aspect, int index) override;

 private:
  TSpinEdit& spin_edit_;
  QSpinBox* widget_;
};

}  // namespace tav
