/*
 * Shows a memo's lines in a Qt plain text editor. Changes of the lines reach the editor through
 * Apply, and edits go back to the memo as the whole text.
 */
#include "ui/qt/qt_memo.h"

#include <QtGui/QTextBlock>
#include <QtWidgets/QPlainTextEdit>

#include "ui/qt/qt_convert.h"

namespace tav {

namespace {
QString LinesText(const TStrings& lines) {
  QStringList texts;
  for (int i = 0; i < lines.Count(); ++i) texts << ToQString(lines[i]);
  return texts.join('\n');
}
}  // namespace

TQtMemo::TQtMemo(TMemo& control)
    : TQtControl(control, new QPlainTextEdit(ParentWidget(control))),
      memo_(control),
      widget_(static_cast<QPlainTextEdit*>(Widget())) {
  // In a scrolling widget the mouse events go to the viewport, not to the editor around it.
  WatchEvents(widget_->viewport());
  widget_->setLineWrapMode(control.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  const bool vertical = control.ScrollBars == ssVertical || control.ScrollBars == ssBoth;
  const bool horizontal = control.ScrollBars == ssHorizontal || control.ScrollBars == ssBoth;
  widget_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  widget_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  // Qt emits this for text set by Apply as well as for typing.
  QObject::connect(widget_, &QPlainTextEdit::textChanged, Context(), [this] {
    UserAction([this] { memo_.UserEditText(FromQString(widget_->toPlainText())); });
  });
}

void TQtMemo::Apply(TAspect aspect, int index) {
  const TStrings& lines = memo_.Lines();
  switch (aspect) {
    case asItemAdded:
      // With three lines, a new one at index 2 is appended and the rest stays untouched; one at
      // index 0 or 1 sets the whole text anew.
      if (index == lines.Count() - 1 && index > 0) {
        widget_->appendPlainText(ToQString(lines[index]));
        break;
      }
      [[fallthrough]];
    case asItems:
    case asItem:
    case asItemDeleted:
      widget_->setPlainText(LinesText(lines));
      break;
    case asReadOnly:
      widget_->setReadOnly(memo_.ReadOnly());
      break;
    case asCaret: {
      // A block is a line between line breaks, however many rows it wraps into; the cursor goes to
      // its start.
      QTextCursor cursor(widget_->document()->findBlockByNumber(memo_.CaretLine()));
      widget_->setTextCursor(cursor);
      widget_->ensureCursorVisible();
      break;
    }
    default:
      break;
  }
}

}  // namespace tav
