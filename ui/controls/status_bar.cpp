/*
 * Keeps the panels in the order they were added, addressed by index, and reports Changed(asItems)
 * for a new panel but Changed(asItem, index) for a new text.
 */
#include "ui/controls/status_bar.h"

namespace tav {

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner, ckStatusBar) {
  SetBounds(0, 0, 200, 22);
  SetAlign(alBottom);
}

int TStatusBar::AddPanel(int width) {
  panels_.push_back({width, ""});
  Changed(asItems);
  return PanelCount() - 1;
}

void TStatusBar::SetPanelText(int index, const std::string& text) {
  if (panels_.at(index).text == text) return;
  panels_[index].text = text;
  Changed(asItem, index);
}

}  // namespace tav
