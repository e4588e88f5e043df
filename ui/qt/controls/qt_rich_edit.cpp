/*
 * Extends the memo adapter with formatted runs and a selection that travels both ways. Apply
 * rewrites one line or all of them, then sets the widget's cursor from the model; cursor moves go
 * back through ModelPosition. Each line is one text block, so block numbers serve as line indexes,
 * and both position conversions depend on that.
 */
#include "ui/qt/controls/qt_rich_edit.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QPlainTextEdit>

#include "ui/qt/qt_convert.h"

namespace tav {

TQtRichEdit::TQtRichEdit(TRichEdit& control) : TQtMemo(control), rich_edit_(control) {
  QObject::connect(TextWidget(), &QPlainTextEdit::cursorPositionChanged, Context(), [this] {
    const QTextCursor cursor = TextWidget()->textCursor();
    UserAction([&] {
      rich_edit_.UserSelect(ModelPosition(cursor.anchor()), ModelPosition(cursor.position()));
    });
  });
}

void TQtRichEdit::Apply(TAspect aspect, int index) {
  switch (aspect) {
    case asItem:
      ShowLine(index);
      // Rewriting text shifts the widget's cursor, so it is set again from the model, without
      // scrolling the view.
      ShowSelection(false);
      break;
    case asItems:
    case asItemAdded:
    case asItemDeleted:
      TQtMemo::Apply(aspect, index);
      ShowSelection(false);
      break;
    case asCaret:
      ShowSelection(true);
      break;
    default:
      TQtMemo::Apply(aspect, index);
  }
}

void TQtRichEdit::ShowLines() {
  TextWidget()->clear();
  for (int line = 0; line < rich_edit_.Lines().Count(); ++line) AppendLine(line);
}

void TQtRichEdit::AppendLine(int line) {
  QTextCursor cursor(TextWidget()->document());
  cursor.movePosition(QTextCursor::End);
  if (line > 0) cursor.insertBlock();
  InsertRuns(cursor, line);
}

void TQtRichEdit::ShowLine(int line) {
  const QTextBlock block = TextWidget()->document()->findBlockByNumber(line);
  // A line the widget has no block for means rebuilding everything.
  if (!block.isValid()) return ShowLines();
  QTextCursor cursor(block);
  // The selection stops before the block's end mark, so removing it leaves an empty block and the
  // lines below keep their numbers.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  InsertRuns(cursor, line);
}

// Runs of lengths 3 and 2 over "abcde" insert "abc", then "de". Text past the last run is not
// shown, and no run may start beyond the text's end, where substr throws.
void TQtRichEdit::InsertRuns(QTextCursor& cursor, int line) {
  const std::string& text = rich_edit_.Lines()[line];
  size_t at = 0;
  for (const TTextRun& run : rich_edit_.Runs(line)) {
    QTextCharFormat format;
    format.setFont(ToQFont(run.Font, TextWidget()->font()));
    if (run.Font.Color != clDefault) format.setForeground(ToQColor(run.Font.Color));
    cursor.insertText(ToQString(text.substr(at, static_cast<size_t>(run.Length))), format);
    at += static_cast<size_t>(run.Length);
  }
}

void TQtRichEdit::ShowSelection(bool scroll) {
  QTextCursor cursor(TextWidget()->document());
  cursor.setPosition(WidgetPosition(rich_edit_.Anchor()));
  // Moving from anchor to caret keeps the direction of a selection made backwards.
  cursor.setPosition(WidgetPosition(rich_edit_.Caret()), QTextCursor::KeepAnchor);
  TextWidget()->setTextCursor(cursor);
  if (scroll) TextWidget()->ensureCursorVisible();
}

// Cp1252 characters are one UTF-16 unit each, so columns agree; a line end is one character
// in the widget and two in the model.
int TQtRichEdit::WidgetPosition(int position) const {
  const QTextDocument& document = *TextWidget()->document();
  // characterCount() includes the final block's end mark, so the last cursor position is one less.
  if (position >= rich_edit_.TextLength()) return document.characterCount() - 1;
  const QTextBlock block = document.findBlockByNumber(rich_edit_.LineOf(position));
  return block.isValid() ? block.position() + rich_edit_.ColumnOf(position) : 0;
}

// The reverse of WidgetPosition: in the same two lines, widget position 4 gives 4 + 4 - 3 = 5, the
// "d". A position outside the document becomes the end of the model's text.
int TQtRichEdit::ModelPosition(int widget_position) const {
  const QTextBlock block = TextWidget()->document()->findBlock(widget_position);
  if (!block.isValid()) return rich_edit_.TextLength();
  return rich_edit_.LineStart(block.blockNumber()) + widget_position - block.position();
}

}  // namespace tav
