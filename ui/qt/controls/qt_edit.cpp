/*
 * Shows a TEdit as a QLineEdit. Typed text and cursor moves go to the model inside UserAction,
 * while Apply writes the model's text, read-only state and selection to the widget. Password
 * display, length limit and frame are read once, in the constructor.
 */
#include "ui/qt/controls/qt_edit.h"

#include <QtWidgets/QLineEdit>
#include <algorithm>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {

TQtEdit::TQtEdit(TEdit& control)
    : TQtControl(control, new QLineEdit(ParentWidget(control))),
      edit_(control),
      widget_(static_cast<QLineEdit*>(Widget())) {
  if (control.PasswordChar) widget_->setEchoMode(QLineEdit::Password);
  // A MaxLength of 0 leaves Qt's own limit in place.
  if (control.MaxLength > 0) widget_->setMaxLength(control.MaxLength);
  widget_->setFrame(!control.Borderless);
  QObject::connect(widget_, &QLineEdit::textEdited, Context(), [this](const QString& text) {
    UserAction([&] { edit_.UserEditText(FromQString(text)); });
  });
  // Qt tells of a typed text before the selection it leaves.
  const auto selected = [this] {
    UserAction([this] {
      if (widget_->hasSelectedText()) {
        edit_.UserSelect(widget_->selectionStart(), widget_->selectionLength());
      } else {
        // Without a selection selectionStart() is -1, so the caret is reported as a selection of
        // length 0.
        edit_.UserSelect(widget_->cursorPosition(), 0);
      }
    });
  };
  // A plain caret move changes no selection, so both signals are needed.
  QObject::connect(widget_, &QLineEdit::selectionChanged, Context(), selected);
  QObject::connect(widget_, &QLineEdit::cursorPositionChanged, Context(), selected);
}

void TQtEdit::Apply(TAspect aspect, int) {
  switch (aspect) {
    case asText:
      widget_->setText(ToQString(edit_.Text()));
      break;
    case asReadOnly:
      widget_->setReadOnly(edit_.ReadOnly());
      break;
    case asSelection:
      // Start 2 and length 3 put the cursor at 5; length 0 only places the caret.
      if (edit_.SelLength() > 0) {
        widget_->setSelection(edit_.SelStart(), edit_.SelLength());
      } else {
        widget_->setCursorPosition(edit_.SelStart());
      }
      break;
    default:
      break;
  }
}

int TQtEdit::TextWidth() const {
  const int text = TextFitWidth(*widget_);
  return edit_.WidthText.empty() ? text
                                 : std::max(text, EditWidth(*widget_, ToQString(edit_.WidthText)));
}

}  // namespace tav
