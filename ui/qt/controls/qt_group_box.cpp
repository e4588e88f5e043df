/*
 * Shows a TGroupBox as a QGroupBox, taking the caption from the model and measuring the room it
 * needs.
 */
#include "ui/qt/controls/qt_group_box.h"

#include <QtWidgets/QGroupBox>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {

TQtGroupBox::TQtGroupBox(TGroupBox& control)
    : TQtControl(control, new QGroupBox(ParentWidget(control))),
      group_box_(control),
      widget_(static_cast<QGroupBox*>(Widget())) {}

void TQtGroupBox::Apply(TAspect aspect, int) {
  if (aspect == asText) widget_->setTitle(ToQString(group_box_.Caption()));
}

int TQtGroupBox::TextWidth() const {
  return TextFitWidth(*widget_);
}

int TQtGroupBox::TextHeight() const {
  // The contents start below the title, so their top is its height; an empty caption asks for no
  // room.
  return group_box_.Caption().empty() ? 0 : widget_->contentsRect().top();
}

}  // namespace tav
