#pragma once

#include "ui/controls/progress_bar.h"
#include "ui/qt/qt_control.h"

class QProgressBar;

namespace tav {

// A progress bar without a text.
class TQtProgressBar : public TQtControl {
 public:
  explicit TQtProgressBar(TProgressBar& control);

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  TProgressBar& progress_bar_;
  QProgressBar* widget_;
};

}  // namespace tav
