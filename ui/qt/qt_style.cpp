/*
 * Lets the base style draw each primitive, then draws a plain frame over a check box's square in a
 * colour mixed from the palette.
 */
#include "ui/qt/qt_style.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOption>

namespace tav {

namespace {

// Halfway between the window's ground and its text: apart from both, as a frame should be.
QColor FrameColor(const QPalette& palette) {
  // Each channel is averaged in whole numbers: a ground of 240 and a text of 0 give 120.
  const QColor ground = palette.color(QPalette::Window);
  const QColor text = palette.color(QPalette::WindowText);
  return QColor((ground.red() + text.red()) / 2, (ground.green() + text.green()) / 2,
                (ground.blue() + text.blue()) / 2);
}

}  // namespace

void TQtStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                             QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawPrimitive(element, option, painter, widget);
  const bool focus_shown =
      option->state.testFlag(State_HasFocus) && option->state.testFlag(State_KeyboardFocusChange);
  if (element != PE_IndicatorCheckBox || focus_shown) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(FrameColor(option->palette));
  painter->setBrush(Qt::NoBrush);
  // A one-pixel outline reaches one pixel past the rectangle's size, so a 16 by 16 square is drawn
  // as 15 by 15.
  painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

}  // namespace tav
