#pragma once

#include "ui/controls/combo_box.h"
#include "ui/qt/qt_control.h"

class QComboBox;

namespace tav {

// A drop-down list; editable for csDropDown.
class TQtComboBox : public TQtControl {
 public:
  explicit TQtComboBox(TComboBox& control);
  ~TQtComboBox() override;
  int TextWidth() const override;

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  TComboBox& combo_box_;
  QComboBox* widget_;
};

}  // namespace tav
