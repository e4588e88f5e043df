#pragma once

#include <vector>

#include "ui/qt/qt_control.h"
#include "ui/controls/status_bar.h"

class QLabel;

namespace tav {

// A row of sunken labels, one per panel, each at least as wide as its text; the last one
// stretches.
class TQtStatusBar : public TQtControl {
 public:
  explicit TQtStatusBar(TStatusBar& control);
  int TextHeight() const override;

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  void ShowPanelText(int index);

  TStatusBar& status_bar_;
  std::vector<QLabel*> panels_;
};

}  // namespace tav
