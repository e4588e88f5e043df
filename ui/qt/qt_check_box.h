/*
 * Declares the adapter that shows a TCheckBox in a QCheckBox, adding its own aspects to
 * TQtControl's.
 */
#pragma once

#include "ui/check_box.h"
#include "ui/qt/qt_control.h"

class QCheckBox;

namespace tav {

class TQtCheckBox : public TQtControl {
 public:
  explicit TQtCheckBox(TCheckBox& control);

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  TCheckBox& check_box_;
  QCheckBox* widget_;
};

}  // namespace tav
