/*
 * Shows a tool bar as a raised styled frame and sets nothing after construction.
 */
#include "ui/qt/controls/qt_tool_bar.h"

#include <QtWidgets/QFrame>

namespace tav {

TQtToolBar::TQtToolBar(TToolBar& control) : TQtControl(control, new QFrame(ParentWidget(control))) {
  static_cast<QFrame*>(Widget())->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
}

}  // namespace tav
