#include "ui/qt/controls/qt_rich_edit.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QPlainTextEdit>

#include "ui/qt/qt_convert.h"

namespace tav {

void TQtRichEdit::ShowLines() {
  TextWidget()->clear();
  for (int line = 0; line < rich_edit_.Lines().Count(); ++line) AppendLine(line);
}

void TQtRichEdit::AppendLine(int line) {
  const TFont& font = rich_edit_.LineAttributes(line);
  QTextCharFormat format;
  format.setFont(ToQFont(font, TextWidget()->font()));
  if (font.Color != clDefault) format.setForeground(ToQColor(font.Color));
  QTextCursor cursor(TextWidget()->document());
  cursor.movePosition(QTextCursor::End);
  if (line > 0) cursor.insertBlock();
  cursor.insertText(ToQString(rich_edit_.Lines()[line]), format);
}

}  // namespace tav
