/*
 * Shows a TMemo as a QPlainTextEdit, one text block for each model line. Edits send the whole text
 * to the model; Apply brings line changes back through ShowLines or AppendLine, which a subclass
 * can override to write the lines its own way.
 */
#include "ui/qt/controls/qt_memo.h"

#include <QtGui/QTextBlock>
#include <QtWidgets/QPlainTextEdit>

#include "ui/qt/qt_convert.h"

namespace tav {

TQtMemo::TQtMemo(TMemo& control)
    : TQtControl(control, new QPlainTextEdit(ParentWidget(control))),
      memo_(control),
      widget_(static_cast<QPlainTextEdit*>(Widget())) {
  // In a scroll area mouse events arrive at the viewport, so it has to be watched itself.
  WatchEvents(widget_->viewport());
  widget_->setLineWrapMode(control.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  const bool vertical = control.ScrollBars == ssVertical || control.ScrollBars == ssBoth;
  const bool horizontal = control.ScrollBars == ssHorizontal || control.ScrollBars == ssBoth;
  // A bar the model does not ask for still appears when the text outgrows the widget.
  widget_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  widget_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  QObject::connect(widget_, &QPlainTextEdit::textChanged, Context(), [this] {
    UserAction([this] { memo_.UserEditText(FromQString(widget_->toPlainText())); });
  });
}

void TQtMemo::ShowLines() {
  const TStrings& lines = memo_.Lines();
  QStringList texts;
  for (int i = 0; i < lines.Count(); ++i) texts << ToQString(lines[i]);
  widget_->setPlainText(texts.join('\n'));
}

void TQtMemo::AppendLine(int line) { widget_->appendPlainText(ToQString(memo_.Lines()[line])); }

void TQtMemo::Apply(TAspect aspect, int index) {
  switch (aspect) {
    case asItemAdded:
    case asItems:
    case asItem:
    case asItemDeleted:
      // Of 5 lines, an added index 4 is appended, while an added index 2 rebuilds the text. The
      // first line rebuilds it too, replacing whatever the widget held.
      if (aspect == asItemAdded && index > 0 && index == memo_.Lines().Count() - 1) {
        AppendLine(index);
      } else {
        ShowLines();
      }
      break;
    case asReadOnly:
      widget_->setReadOnly(memo_.ReadOnly());
      break;
    case asCaret:
      // Block numbers count lines, not wrapped rows; the cursor lands at the start of the line.
      widget_->setTextCursor(
          QTextCursor(widget_->document()->findBlockByNumber(memo_.CaretLine())));
      widget_->ensureCursorVisible();
      break;
    default:
      break;
  }
}

}  // namespace tav
