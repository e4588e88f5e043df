#pragma once

#include <string>
#include <vector>

#include "ui/win_control.h"

namespace tav {

// A row of text panels along the bottom of a form; the last panel takes the rest.
class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* owner);

  int AddPanel(int width);  // the new panel's index
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  int PanelWidth(int index) const { return panels_.at(index).width; }
  const std::string& PanelText(int index) const { return panels_.at(index).text; }
  void SetPanelText(int index, const std::string& text);

 private:
  struct TPanelEntry {
    int width;
    std::string text;
  };
  std::vector<TPanelEntry> panels_;
};

}  // namespace tav
