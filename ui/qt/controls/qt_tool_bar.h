#pragma once

#include "ui/qt/qt_control.h"
#include "ui/controls/tool_bar.h"

namespace tav {

// The tool bar's strip; its buttons are controls of their own, placed by the model.
class TQtToolBar : public TQtControl {
 public:
  explicit TQtToolBar(TToolBar& control);

 protected:
  void Apply(TAspect, int) override {}
};

}  // namespace tav
