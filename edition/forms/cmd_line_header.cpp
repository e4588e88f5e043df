/*
 * Keeps a row of column titles aligned with the command rows below it. Follow hooks the layout and
 * removal callbacks of the rows, and LineUp then gives the left panels one common width and moves
 * each title to the left edge of its field. The rows are not owned here; rows_ drops a row when
 * that row reports that it is gone.
 */
#include "edition/forms/cmd_line_header.h"

#include <algorithm>
#include <string>

#include "edition/forms/cmd_line_view.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

TCmdLineHeader::TCmdLineHeader(TWinControl* owner) : TCmdPanel(owner) {
  struct TPlace {
    TPanel* panel;
    int left;
    int width;
  };
  const TPlace places[7] = {{LeftPanel, 20, 20},   {LeftPanel, 50, 86},   {RightPanel, 10, 100},
                            {RightPanel, 170, 65}, {RightPanel, 258, 65}, {RightPanel, 346, 65},
                            {RightPanel, 434, 65}};
  for (size_t i = 0; i < HeaderLabels.size(); ++i) {
    auto* label = new TLabel(this);
    HeaderLabels[i] = label;
    // These labels still get captions and centering by index, but have no panel to show in.
    if (i >= 7) continue;  // made without a parent
    label->SetBounds(places[i].left, 0, places[i].width, 17);
    label->SetParent(places[i].panel);
  }
}

void TCmdLineHeader::CenterControls() {
  for (TLabel* label : HeaderLabels) CenterControl(*label);
}

void TCmdLineHeader::UpdateCaptions(const TSLDictionary& texts) {
  for (size_t i = 0; i < HeaderLabels.size(); ++i) {
    const std::string key = "CmdLineHeader" + std::to_string(i);
    if (texts.Exists(key)) HeaderLabels[i]->SetCaption(texts.GetString(key));
  }
}

// Following no rows clears the callbacks, which hold this header's pointer and could otherwise run
// after it is gone.
TCmdLineHeader::~TCmdLineHeader() { Follow({}); }

void TCmdLineHeader::Follow(const std::vector<TCmdLineView*>& rows) {
  for (TCmdLineView* row : rows_) {
    row->OnLaidOut = nullptr;
    row->OnGone = nullptr;
  }
  rows_ = rows;
  for (TCmdLineView* row : rows_) {
    row->OnLaidOut = [this] { LineUp(); };
    row->OnGone = [this, row] { std::erase(rows_, row); };
  }
  LineUp();
}

void TCmdLineHeader::LineUp() {
  // Setting the widths below can make a row report a new layout, which would call LineUp again
  // from within itself.
  if (lining_up_ || rows_.empty()) return;
  lining_up_ = true;
  int left_width = std::max(kLeftPanelWidth, LeftPanel->NeededWidth());
  for (const TCmdLineView* row : rows_)
    left_width = std::max(left_width, row->LeftPanel->NeededWidth());
  LeftPanel->SetWidth(left_width);
  // The widths are settled before the field positions are read.
  for (TCmdLineView* row : rows_) row->LeftPanel->SetWidth(left_width);
  const auto fields = [](const TCmdLineView& row) {
    return std::array<const TControl*, 7>{row.FCmdNumber,  row.FCmdCaption,  row.FCmdType,
                                          row.FValueEdit,  row.FPayloadEdit, row.FSpeedEdit,
                                          row.FMaxPressForceEdit};
  };
  for (size_t column = 0; column < 7; ++column) {
    // The first row's field serves when the column is visible in no row; otherwise the first
    // visible one gives the position.
    const TControl* field = fields(*rows_[0])[column];
    for (const TCmdLineView* row : rows_) {
      if (fields(*row)[column]->Visible()) {
        field = fields(*row)[column];
        break;
      }
    }
    TLabel& title = *HeaderLabels[column];
    title.SetBounds(field->Left(), title.Top(), title.Width(), title.Height());
  }
  lining_up_ = false;
}

}  // namespace tav
