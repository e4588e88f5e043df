/*
 * Declares the Qt peer that shows a radio button as a QRadioButton and follows its model through
 * Apply.
 */
#pragma once

#include "ui/radio_button.h"
#include "ui/qt/qt_control.h"

class QRadioButton;

namespace tav {

class TQtRadioButton : public TQtControl {
 public:
  explicit TQtRadioButton(TRadioButton& control);

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  TRadioButton& radio_button_;
  QRadioButton* widget_;
};

}  // namespace tav
