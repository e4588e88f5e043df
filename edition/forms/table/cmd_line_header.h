#pragma once

#include <array>
#include <vector>

#include "edition/forms/table/cmd_panel.h"
#include "ui/controls/label.h"

namespace tav {

class TCmdLineView;
class TSLDictionary;

// The column titles above the command rows of a page: labels 0 to 6 over number, caption,
// command type, value, payload, speed and maximal press force; labels 7 to 9 are never shown.
class TCmdLineHeader : public TCmdPanel {
 public:
  static constexpr size_t kColumns = 7;  // titled: number to maximal press force

  explicit TCmdLineHeader(TWinControl* owner);
  ~TCmdLineHeader() override;

  void CenterControls();
  // Label n takes the text "CmdLineHeader<n>" where the language has it.
  void UpdateCaptions(const TSLDictionary& texts);
  // Keeps the rows' columns in line and the titles over them as the rows lay their fields out
  // (a type list widened for its longest command, or a button for its caption, moves the fields
  // right of it): the header and every row get the widest left panel any of them needs, and each
  // field with its unit the rightmost place a row that shows it gave it. A row that goes leaves.
  void Follow(const std::vector<TCmdLineView*>& rows);

  std::array<TLabel*, 10> HeaderLabels;

 private:
  void LineUp();

  std::vector<TCmdLineView*> rows_;
  // By row and column: how far right of its own place the field (and its unit) was moved.
  std::vector<std::array<int, kColumns>> moved_;
  bool lining_up_ = false;
};

}  // namespace tav
