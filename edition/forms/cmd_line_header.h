#pragma once

#include <array>
#include <vector>

#include "edition/forms/cmd_panel.h"
#include "ui/controls/label.h"

namespace tav {

class TCmdLineView;
class TSLDictionary;

// The column titles above the command rows of a page: labels 0 to 6 over number, caption,
// command type, value, payload, speed and maximal press force; labels 7 to 9 are never shown.
class TCmdLineHeader : public TCmdPanel {
 public:
  explicit TCmdLineHeader(TWinControl* owner);
  ~TCmdLineHeader() override;

  void CenterControls();
  // Label n takes the text "CmdLineHeader<n>" where the language has it.
  void UpdateCaptions(const TSLDictionary& texts);
  // Keeps the titles over the rows' fields as the rows lay them out (a type list widened for
  // its longest command moves the fields right of it), and gives the header and every row the
  // widest left panel any of them needs, so that the rows' columns stay in line too. Each title
  // takes the place of its field in the first row that shows the field. A row that goes leaves.
  void Follow(const std::vector<TCmdLineView*>& rows);

  std::array<TLabel*, 10> HeaderLabels;

 private:
  void LineUp();

  std::vector<TCmdLineView*> rows_;
  bool lining_up_ = false;
};

}  // namespace tav
