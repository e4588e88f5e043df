#pragma once

#include <array>

#include "edition/forms/cmd_panel.h"
#include "ui/controls/label.h"

namespace tav {

class TSLDictionary;

// The column titles above the command rows of a page: labels 0 to 6 over number, caption,
// command type, value, payload, speed and maximal press force; labels 7 to 9 are never shown.
class TCmdLineHeader : public TCmdPanel {
 public:
  explicit TCmdLineHeader(TWinControl* owner);

  void CenterControls();
  // Label n takes the text "CmdLineHeader<n>" where the language has it.
  void UpdateCaptions(const TSLDictionary& texts);

  std::array<TLabel*, 10> HeaderLabels;
};

}  // namespace tav
