#pragma once

#include "ui/controls/button.h"
#include "ui/qt/qt_control.h"

class QPushButton;

namespace tav {

// A push button; Return on it and the form's default button are the model's business.
class TQtButton : public TQtControl {
 public:
  explicit TQtButton(TButton& control);
  int TextWidth() const override;

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  TButton& button_;
  QPushButton* widget_;
};

}  // namespace tav
