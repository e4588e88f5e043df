#pragma once

#include "ui/controls/label.h"
#include "ui/qt/qt_control.h"

class QLabel;

namespace tav {

// A line of text; "&" marks no mnemonic here. A label with a click handler shows the hand
// cursor, and a left click on it reaches the handler.
class TQtLabel : public TQtControl {
 public:
  explicit TQtLabel(TLabel& control);
  ~TQtLabel() override;
  int TextWidth() const override;
  int TextHeight() const override;

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  class TClickLabel;

  TLabel& label_;
  QLabel* widget_;
};

}  // namespace tav
