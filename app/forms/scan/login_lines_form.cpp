/*
 * Lays out the rows, headers and buttons of a scan's login window. Derived forms add headers and
 * buttons in their constructors and rows through Append; the widths are settled when the window
 * shows, once captions and texts can be measured. A header and the cells below it are matched by
 * index alone, so each row needs at least as many cells as there are headers.
 */
#include "app/forms/scan/login_lines_form.h"

#include <algorithm>

#include "ui/lists/list_columns.h"

namespace tav {

namespace {

constexpr int kButtonWidth = 105;
constexpr int kColumnGap = 10;
constexpr int kHeaderTop = 6;

}  // namespace

TLoginLinesForm::TLoginLinesForm(TComponent* owner, int client_width) : TForm(owner) {
  SetCaption("Login");
  SetPosition(poScreenCenter);
  SetClientSize(client_width, 260);
  ButtonPanel = new TPanel(this);
  ButtonPanel->SetBounds(0, 220, client_width, 40);
  ButtonPanel->SetAlign(alBottom);
  ButtonPanel->SetParent(this);
  Panel3 = new TScrollBox(this);
  Panel3->SetAlign(alClient);
  Panel3->SetParent(this);
  OnShow = [this](TComponent&) { LayOutColumns(); };
}

void TLoginLinesForm::PlaceHeader(TControl& header, int left) {
  // Narrow at first: a header grows to its caption and so never reaches under the next one.
  header.SetBounds(left, kHeaderTop, 20, 19);
  TFont bold = header.Font();
  bold.Style |= fsBold;
  header.SetFont(bold);
  header.SetParent(Panel3);
}

TButton* TLoginLinesForm::AddButton(const char* caption, int result) {
  auto* button = new TButton(this);
  button->SetCaption(caption);
  button->SetBounds(next_button_left_, 8, kButtonWidth, 25);
  button->ModalResult = result;
  button->SetParent(ButtonPanel);
  next_button_left_ += kButtonWidth + 8;
  return button;
}

void TLoginLinesForm::Append(TLoginLine& line) {
  // The count is taken before the row is added: the first row lies at 30, the third at 30 + 25 * 2
  // = 80. A hidden row keeps its place.
  line.SetTop(TLoginLine::kFirstTop + TLoginLine::kRowHeight * GetLineCount());
  lines_.push_back(&line);
}

void TLoginLinesForm::LayOutColumns() {
  if (headers_.empty()) return;
  const std::vector<TListColumn> columns(headers_.size());
  const auto need = [this](int row, int column) {
    // Row -1 or any other negative row stands for the header.
    const TControl& control = row < 0 ? *headers_[column] : *lines_[row]->Cells().at(column);
    return std::max(control.NeededWidth(), control.DesignWidth());
  };
  const std::vector<int> widths =
      ShownColumnWidths(columns, GetLineCount(), need, /*rows_width=*/0);
  // The designed position, not the current one, so that showing the window again starts from the
  // same left edge.
  int left = headers_.front()->DesignLeft();
  const int margin = left;
  for (size_t column = 0; column < headers_.size(); ++column) {
    headers_[column]->SetBounds(left, kHeaderTop, widths[column], headers_[column]->Height());
    for (TLoginLine* line : lines_) {
      TControl& cell = *line->Cells().at(column);
      cell.SetBounds(left, cell.Top(), widths[column], cell.Height());
    }
    left += widths[column] + kColumnGap;
  }
  // The last gap is replaced by a margin like the left one. With a margin of 8 and widths 50 and
  // 100, left ends at 178 and needed is 176.
  const int needed = left - kColumnGap + margin;
  if (needed > Panel3->ClientWidth()) {
    SetClientSize(ClientWidth() + needed - Panel3->ClientWidth(), ClientHeight());
  }
}

}  // namespace tav
