/*
 * Shows one tool button, either as a QToolButton or, for a separator, as a sunken vertical line.
 * The choice is made once, at construction, and button_ stays null for a separator, so the methods
 * test it before use. Clicks go to the model; face and checked state come back through Apply.
 */
#include "ui/qt/controls/qt_tool_button.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QToolButton>

#include "ui/image_list.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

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
  QObject::connect(button_, &QToolButton::clicked, Context(), [this] {
    // A checkable QToolButton flips itself when clicked, so the model's Down is shown again
    // afterwards, in case the model decided otherwise.
    if (UserAction([this] { tool_button_.Click(); })) Changed(asChecked, -1);
  });
}

// Gives nullptr when the parent is not a tool bar; ShowFace then works without images or captions.
const TToolBar* TQtToolButton::Bar() const {
  return dynamic_cast<const TToolBar*>(tool_button_.Parent());
}

void TQtToolButton::ShowFace() {
  const TToolBar* bar = Bar();
  const TImageList* images = bar ? bar->Images() : nullptr;
  // A null icon, as when there is no image to show, selects the text-only style below.
  const QIcon icon = ImageIcon(images, tool_button_.ImageIndex());
  button_->setIcon(icon);
  if (images) button_->setIconSize(QSize(images->Width(), images->Height()));
  // Without an image the caption shows whole; a button never squeezes it beside nothing.
  button_->setToolButtonStyle(icon.isNull()              ? Qt::ToolButtonTextOnly
                              : bar && bar->ShowCaptions ? Qt::ToolButtonTextUnderIcon
                                                         : Qt::ToolButtonIconOnly);
  button_->setText(PlainCaption(tool_button_.Caption()));
  // A button without a hint shows its caption as the tip, which names it even when only the icon
  // is visible.
  button_->setToolTip(PlainCaption(tool_button_.Hint().empty() ? tool_button_.Caption()
                                                                : tool_button_.Hint()));
}

int TQtToolButton::TextWidth() const { return button_ ? TextFitWidth(*button_) : 0; }

void TQtToolButton::Apply(TAspect aspect, int) {
  if (!button_) return;
  switch (aspect) {
    case asText:
    case asHint:
    case asImages:
      ShowFace();
      break;
    case asChecked:
      button_->setChecked(tool_button_.Down());
      break;
    default:
      break;
  }
}

}  // namespace tav
