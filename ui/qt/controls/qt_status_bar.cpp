/*
 * Shows the model's panels as a row of labels held in panels_, in the model's order. asItems
 * throws the labels away and builds them anew, while asItem refreshes the text and width of one.
 */
#include "ui/qt/controls/qt_status_bar.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <algorithm>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {

TQtStatusBar::TQtStatusBar(TStatusBar& control)
    : TQtControl(control, new QWidget(ParentWidget(control))), status_bar_(control) {
  auto* layout = new QHBoxLayout(Widget());
  layout->setContentsMargins(0, 2, 0, 0);
  layout->setSpacing(2);
}

void TQtStatusBar::ShowPanelText(int index) {
  QLabel* panel = panels_[static_cast<size_t>(index)];
  panel->setText(ToQString(status_bar_.PanelText(index)));
  // The last panel gets no fixed width, which would keep it from stretching.
  if (index + 1 < status_bar_.PanelCount()) {
    panel->setFixedWidth(std::max(status_bar_.PanelWidth(index), TextFitWidth(*panel)));
  }
}

// The tallest label plus the layout's margins: labels of 18 and 16 give 18 + 2 + 0 = 20. Without
// panels it is 0, not the bare margins.
int TQtStatusBar::TextHeight() const {
  int height = 0;
  for (const QLabel* panel : panels_) height = std::max(height, panel->sizeHint().height());
  const QMargins margins = Widget()->layout()->contentsMargins();
  return height > 0 ? height + margins.top() + margins.bottom() : 0;
}

void TQtStatusBar::Apply(TAspect aspect, int index) {
  if (aspect == asItem && index >= 0 && index < static_cast<int>(panels_.size())) {
    ShowPanelText(index);
  }
  if (aspect != asItems) return;
  // A deleted label also leaves its parent and the layout.
  for (QLabel* panel : panels_) delete panel;
  panels_.clear();
  auto* layout = static_cast<QHBoxLayout*>(Widget()->layout());
  for (int i = 0; i < status_bar_.PanelCount(); ++i) {
    auto* panel = new QLabel(Widget());
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const bool last = i == status_bar_.PanelCount() - 1;
    layout->addWidget(panel, last ? 1 : 0);
    // Stored before ShowPanelText, which looks the label up by its index.
    panels_.push_back(panel);
    ShowPanelText(i);
  }
}

}  // namespace tav
