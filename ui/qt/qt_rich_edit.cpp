/*
 * Shows a rich edit's lines in a QTextEdit and hands what the user types back to the model as
 * plain text. Apply takes one changed aspect at a time, and AppendLine writes a single line in its
 * own font and colour, both for a line added last and for a full rebuild.
 */
#include "ui/qt/qt_rich_edit.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTextEdit>

#include "ui/qt/qt_convert.h"

namespace tav {

TQtRichEdit::TQtRichEdit(TRichEdit& control)
    : TQtControl(control, new QTextEdit(ParentWidget(control))),
      rich_edit_(control),
      widget_(static_cast<QTextEdit*>(Widget())) {
  WatchEvents(widget_->viewport());
  widget_->setAcceptRichText(false);
  widget_->setLineWrapMode(control.WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  QObject::connect(widget_, &QTextEdit::textChanged, Context(), [this] {
    UserAction([this] { rich_edit_.UserEditText(FromQString(widget_->toPlainText())); });
  });
}

void TQtRichEdit::AppendLine(int line) {
  const TFont& font = rich_edit_.LineAttributes(line);
  QTextCharFormat format;
  format.setFont(ToQFont(font, widget_->font()));
  if (font.Color != clDefault) format.setForeground(ToQColor(font.Color));
  QTextCursor cursor(widget_->document());
  cursor.movePosition(QTextCursor::End);
  if (line > 0) cursor.insertBlock();
  cursor.insertText(ToQString(rich_edit_.Lines()[line]), format);
}

void TQtRichEdit::Apply(TAspect aspect, int index) {
  const TStrings& lines = rich_edit_.Lines();
  switch (aspect) {
    case asItemAdded:
      if (index == lines.Count() - 1) {
        AppendLine(index);
        break;
      }
      [[fallthrough]];
    case asItems:
    case asItem:
    case asItemDeleted:
      widget_->clear();
      for (int line = 0; line < lines.Count(); ++line) AppendLine(line);
      break;
    case asReadOnly:
      widget_->setReadOnly(rich_edit_.ReadOnly());
      break;
    case asCaret: {
      QTextCursor cursor(widget_->document()->findBlockByNumber(rich_edit_.CaretLine()));
      widget_->setTextCursor(cursor);
      widget_->ensureCursorVisible();
      break;
    }
    default:
      break;
  }
}

}  // namespace tav
