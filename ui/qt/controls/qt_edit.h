#pragma once

#include "ui/controls/edit.h"
#include "ui/qt/qt_control.h"

class QLineEdit;

namespace tav {

// A line edit; only typing comes back as a change.
class TQtEdit : public TQtControl {
 public:
  explicit TQtEdit(TEdit& control);
  int TextWidth() const override;  // a read-only text's, or the width text's

 protected:
  QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
  void Apply(TAspect aspect, int index) override;

 private:
  TEdit& edit_;
  QLineEdit* widget_;
};

}  // namespace tav
