#include "edition/forms/table/cmd_line_header.h"

#include <algorithm>
#include <string>

#include "edition/forms/table/cmd_line_view.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

namespace {

// A row's field under a title, with what goes along with it: the unit label, or the Go button
// beside the caption.
constexpr size_t kFirstRightColumn = 2;  // the type list's
constexpr int kTitleGap = 10;             // between a title and the next column

struct TRowColumn {
  TControl* field;
  TControl* unit;
};

TRowColumn Column(const TCmdLineView& row, size_t column) {
  const TRowColumn columns[TCmdLineHeader::kColumns] = {
      {row.FCmdNumber, nullptr},         {row.FCmdCaption, row.FGoButton},
      {row.FCmdType, nullptr},           {row.FValueEdit, row.FValueUnit},
      {row.FPayloadEdit, row.FPayloadUnit}, {row.FSpeedEdit, row.FSpeedUnit},
      {row.FMaxPressForceEdit, row.FMaxPressForceUnit}};
  return columns[column];
}

}  // namespace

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

TCmdLineHeader::~TCmdLineHeader() { Follow({}); }

void TCmdLineHeader::Follow(const std::vector<TCmdLineView*>& rows) {
  for (TCmdLineView* row : rows_) {
    row->OnLaidOut = nullptr;
    row->OnGone = nullptr;
  }
  rows_ = rows;
  moved_.assign(rows_.size(), {});
  for (TCmdLineView* row : rows_) {
    row->OnLaidOut = [this] { LineUp(); };
    row->OnGone = [this, row] {
      const auto gone = std::find(rows_.begin(), rows_.end(), row);
      moved_.erase(moved_.begin() + (gone - rows_.begin()));
      rows_.erase(gone);
    };
  }
  LineUp();
}

void TCmdLineHeader::LineUp() {
  if (lining_up_ || rows_.empty()) return;
  lining_up_ = true;
  // Where each row would place its fields by itself, and so where the columns must stand: the
  // rightmost of the rows that show the field, and right of the title before it in the panel.
  // A row pushes a field on by what grew left of it, so the place set for a field moved here
  // differs from where it shows by the move.
  std::vector<std::array<int, kColumns>> natural(rows_.size());
  std::array<int, kColumns> column_left;
  for (size_t column = 0; column < kColumns; ++column) {
    column_left[column] = -1;
    for (size_t r = 0; r < rows_.size(); ++r) {
      const TControl& field = *Column(*rows_[r], column).field;
      natural[r][column] = field.Left() - moved_[r][column];
      if (field.Visible()) column_left[column] = std::max(column_left[column], natural[r][column]);
    }
    if (column_left[column] < 0) column_left[column] = natural[0][column];
    if (column != 0 && column != kFirstRightColumn) {
      column_left[column] = std::max(column_left[column], column_left[column - 1] +
                                                              HeaderLabels[column - 1]->NeededWidth() +
                                                              kTitleGap);
    }
  }
  for (size_t r = 0; r < rows_.size(); ++r) {
    for (size_t column = 0; column < kColumns; ++column) {
      const TRowColumn shown = Column(*rows_[r], column);
      if (!shown.field->Visible()) continue;
      const int move = column_left[column] - natural[r][column];
      const int delta = move - moved_[r][column];
      if (delta == 0) continue;
      moved_[r][column] = move;
      for (TControl* control : {shown.field, shown.unit}) {
        if (control)
          control->SetBounds(control->DesignLeft() + delta, control->Top(),
                             control->DesignRight() - control->DesignLeft(), control->Height());
      }
    }
  }
  // The widest left panel for all, once the fields in it stand where they will.
  int left_width = std::max(kLeftPanelWidth, LeftPanel->NeededWidth());
  for (const TCmdLineView* row : rows_)
    left_width = std::max(left_width, row->LeftPanel->NeededWidth());
  LeftPanel->SetWidth(left_width);
  for (TCmdLineView* row : rows_) row->LeftPanel->SetWidth(left_width);
  for (size_t column = 0; column < kColumns; ++column) {
    TLabel& title = *HeaderLabels[column];
    title.SetBounds(column_left[column], title.Top(), title.Width(), title.Height());
  }
  lining_up_ = false;
}

}  // namespace tav
