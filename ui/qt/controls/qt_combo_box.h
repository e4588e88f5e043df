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
  // A list that takes no typing shows its choice on the ground of a button.
  QPalette::ColorRole ColorRole() const override {
    return combo_box_.Style == csDropDownList ? QPalette::Button : QPalette::Base;
  }
  void Apply(TAspect aspect, int index) override;

 private:
  TComboBox& combo_box_;
  QComboBox* widget_;
};

}  // namespace tav
