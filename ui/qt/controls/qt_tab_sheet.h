#pragma once

#include "ui/controls/page_control.h"
#include "ui/qt/qt_control.h"

namespace tav {

// A page of a page control: a plain area for its controls; its caption is on the page
// control's tab.
class TQtTabSheet : public TQtControl {
 public:
  explicit TQtTabSheet(TTabSheet& control)
      : TQtControl(control, new QWidget(ParentWidget(control))) {}

 protected:
  void Apply(TAspect aspect, int index) override;
};

}  // namespace tav
