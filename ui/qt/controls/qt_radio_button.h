#pragma once

#include "ui/qt/qt_control.h"
#include "ui/controls/radio_button.h"

class QRadioButton;

namespace tav {

// A radio button that leaves unchecking the others to the model.
class TQtRadioButton : public TQtControl {
 public:
  explicit TQtRadioButton(TRadioButton& control);
  int TextWidth() const override;

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  TRadioButton& radio_button_;
  QRadioButton* widget_;
};

}  // namespace tav
