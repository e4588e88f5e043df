#include "ui/qt/controls/qt_label.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {

// Tells the adapter of a click on the label.
class TQtLabel::TClickLabel : public QLabel {
 public:
  TClickLabel(TQtLabel& owner, QWidget* parent) : QLabel(parent), owner_(&owner) {}
  TQtLabel* owner_;  // nullptr once the adapter is gone

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (owner_ && event->button() == Qt::LeftButton) {
      owner_->UserAction([this] { owner_->label_.UserClick(); });
    }
  }
};

TQtLabel::TQtLabel(TLabel& control)
    : TQtControl(control, new TClickLabel(*this, ParentWidget(control))),
      label_(control),
      widget_(static_cast<QLabel*>(Widget())) {
  Qt::Alignment alignment = ToQtAlignment(control.Alignment);
  if (control.Layout == tlTop) alignment = (alignment & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
  widget_->setAlignment(alignment);
  widget_->setWordWrap(control.WordWrap);
}

TQtLabel::~TQtLabel() {
  if (auto* widget = static_cast<TClickLabel*>(Widget())) widget->owner_ = nullptr;
}

void TQtLabel::Apply(TAspect aspect, int) {
  // A carriage return alone ends a line too, as the captions of the original's files do.
  if (aspect == asText) widget_->setText(PlainCaption(label_.Caption()).replace("\r\n", "\n").replace('\r', '\n'));
}

int TQtLabel::TextHeight() const {
  if (label_.Caption().empty()) return 0;
  return label_.WordWrap ? widget_->heightForWidth(widget_->width()) : TextFitHeight(*widget_);
}

int TQtLabel::TextWidth() const {
  return TextFitWidth(*widget_);
}

}  // namespace tav
