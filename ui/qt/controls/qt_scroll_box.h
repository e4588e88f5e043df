#pragma once

#include "ui/qt/qt_control.h"
#include "ui/controls/scroll_box.h"

class QScrollArea;

namespace tav {

// A scroll area whose inner widget, the children's container, is as large as they reach.
class TQtScrollBox : public TQtControl, public TScrollBoxPeer {
 public:
  explicit TQtScrollBox(TScrollBox& control);
  QWidget* Container() const override { return content_; }
  void ChildMoved() override;
  int TextWidth() const override;  // its least columns'
  int ScrollBarWidth() const override;

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  TScrollBox& scroll_box_;
  QScrollArea* widget_;
  QWidget* content_;
};

}  // namespace tav
