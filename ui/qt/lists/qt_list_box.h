#pragma once

#include "ui/lists/list_box.h"
#include "ui/qt/qt_control.h"

class QListWidget;

namespace tav {

// A list of texts with one current row.
class TQtListBox : public TQtControl {
 public:
  explicit TQtListBox(TListBox& control);

 protected:
  QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
  void Apply(TAspect aspect, int index) override;

 private:
  TListBox& list_box_;
  QListWidget* widget_;
};

}  // namespace tav
