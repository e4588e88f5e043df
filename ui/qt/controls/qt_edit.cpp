#include "ui/qt/controls/qt_edit.h"

#include <QtWidgets/QLineEdit>

#include "ui/qt/qt_convert.h"

namespace tav {

TQtEdit::TQtEdit(TEdit& control)
    : TQtControl(control, new QLineEdit(ParentWidget(control))),
      edit_(control),
      widget_(static_cast<QLineEdit*>(Widget())) {
  if (control.PasswordChar) widget_->setEchoMode(QLineEdit::Password);
  if (control.MaxLength > 0) widget_->setMaxLength(control.MaxLength);
  QObject::connect(widget_, &QLineEdit::textEdited, Context(), [this](const QString& text) {
    UserAction([&] { edit_.UserEditText(FromQString(text)); });
  });
  // Qt tells of a typed text before the selection it leaves.
  const auto selected = [this] {
    UserAction([this] {
      if (widget_->hasSelectedText()) {
        edit_.UserSelect(widget_->selectionStart(), widget_->selectionLength());
      } else {
        edit_.UserSelect(widget_->cursorPosition(), 0);
      }
    });
  };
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

}  // namespace tav
