#include "ui/qt/controls/qt_status_bar.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include "ui/qt/qt_convert.h"

namespace tav {

TQtStatusBar::TQtStatusBar(TStatusBar& control)
    : TQtControl(control, new QWidget(ParentWidget(control))), status_bar_(control) {
  auto* layout = new QHBoxLayout(Widget());
  layout->setContentsMargins(0, 2, 0, 0);
  layout->setSpacing(2);
}

void TQtStatusBar::Apply(TAspect aspect, int index) {
  if (aspect == asItem && index >= 0 && index < static_cast<int>(panels_.size())) {
    panels_[index]->setText(ToQString(status_bar_.PanelText(index)));
  }
  if (aspect != asItems) return;
  for (QLabel* panel : panels_) delete panel;
  panels_.clear();
  auto* layout = static_cast<QHBoxLayout*>(Widget()->layout());
  for (int i = 0; i < status_bar_.PanelCount(); ++i) {
    auto* panel = new QLabel(ToQString(status_bar_.PanelText(i)), Widget());
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const bool last = i == status_bar_.PanelCount() - 1;
    if (!last) panel->setFixedWidth(status_bar_.PanelWidth(i));
    layout->addWidget(panel, last ? 1 : 0);
    panels_.push_back(panel);
  }
}

}  // namespace tav
