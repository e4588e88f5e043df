#include "ui/qt/controls/qt_tool_button.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QToolButton>

#include "ui/qt/qt_convert.h"

namespace tav {

QWidget* TQtToolButton::MakeWidget(TToolButton& control) {
  if (control.Style != tbsSeparator) return new QToolButton(ParentWidget(control));
  auto* line = new QFrame(ParentWidget(control));
  line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
  return line;
}

TQtToolButton::TQtToolButton(TToolButton& control)
    : TQtControl(control, MakeWidget(control)),
      tool_button_(control),
      button_(qobject_cast<QToolButton*>(Widget())) {
  if (!button_) return;
  button_->setAutoRaise(true);
  button_->setCheckable(control.Style == tbsCheck);
  const auto* bar = dynamic_cast<const TToolBar*>(control.Parent());
  button_->setToolButtonStyle(bar && bar->ShowCaptions ? Qt::ToolButtonTextUnderIcon
                                                       : Qt::ToolButtonIconOnly);
  QObject::connect(button_, &QToolButton::clicked, Context(), [this] {
    if (UserAction([this] { tool_button_.Click(); })) Changed(asChecked, -1);
  });
}

void TQtToolButton::Apply(TAspect aspect, int) {
  if (!button_) return;
  switch (aspect) {
    case asText:
      button_->setText(PlainCaption(tool_button_.Caption()));
      button_->setToolTip(PlainCaption(
          tool_button_.Hint().empty() ? tool_button_.Caption() : tool_button_.Hint()));
      break;
    case asImages: {
      const auto* bar = dynamic_cast<const TToolBar*>(tool_button_.Parent());
      button_->setIcon(ImageIcon(bar ? bar->Images : nullptr, tool_button_.ImageIndex()));
      break;
    }
    case asChecked:
      button_->setChecked(tool_button_.Down());
      break;
    default:
      break;
  }
}

}  // namespace tav
