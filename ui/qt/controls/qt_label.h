#pragma once

#include "ui/controls/label.h"
#include "ui/qt/qt_control.h"

class QLabel;

namespace tav {

// A line of text; "&" marks no mnemonic here.
class TQtLabel : public TQtControl {
 public:
  explicit TQtLabel(TLabel& control);

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  TLabel& label_;
  QLabel* widget_;
};

}  // namespace tav
