/*
 * Keeps the rows and columns of a list and reports their changes to the peer. Row setters report
 * through ItemChanged or SelectionChanged and the list's own changes go to Show, which is silent
 * between BeginUpdate and EndUpdate and otherwise calls Changed, then refits the columns where the
 * change can affect widths. LayOutColumns measures cells through the peer where there is one that
 * can, else on a recording canvas. The User methods bring the user's actions the other way: those
 * that change a row's state store it directly and then fire the event.
 */
#include "ui/lists/list_view.h"

#include <algorithm>
#include <cmath>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "ui/recording_canvas.h"

namespace tav {

void TListItem::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed();
}

void TListItem::SetSubItem(int index, const std::string& text) {
  if (index < 0) return;
  // Setting index 3 on a row with one sub-item adds empty ones at 1 and 2. Unlike the other
  // setters, this one reports a change even when the text is the same.
  if (index >= SubItemCount()) sub_items_.resize(index + 1);
  sub_items_[index] = text;
  Changed();
}

void TListItem::SetImageIndex(int index) {
  if (index == image_index_) return;
  image_index_ = index;
  Changed();
}

int TListItem::SubItemImage(int index) const {
  return index >= 0 && index < static_cast<int>(sub_item_images_.size())
             ? sub_item_images_[static_cast<size_t>(index)]
             : -1;
}

void TListItem::SetSubItemImage(int index, int image_index) {
  // Comparing through SubItemImage makes -1 on an index never set a no-op, so the vector does not
  // grow for it.
  if (index < 0 || SubItemImage(index) == image_index) return;
  if (index >= static_cast<int>(sub_item_images_.size())) sub_item_images_.resize(index + 1, -1);
  sub_item_images_[static_cast<size_t>(index)] = image_index;
  Changed();
}

void TListItem::SetCut(bool cut) {
  if (cut == cut_) return;
  cut_ = cut;
  Changed();
}

void TListItem::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed();
  if (owner_.OnItemChecked) owner_.OnItemChecked(owner_, this);
}

void TListItem::SetSelected(bool selected) {
  if (selected == selected_) return;
  // With single selection the others are unselected first, so their OnSelectItem(false) comes
  // before this row's true. The nested calls pass false and so skip this loop.
  if (selected && !owner_.MultiSelect) {
    for (auto& other : owner_.items_) {
      if (other.get() != this) other->SetSelected(false);
    }
  }
  selected_ = selected;
  owner_.SelectionChanged(this, selected);
}

// Searches the rows in order, so its cost grows with the list; -1 when the row is not in it.
int TListItem::Index() const {
  const auto& items = owner_.items_;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void TListItem::Changed() { owner_.ItemChanged(*this); }

TListView::TListView(TComponent* owner) : TWinControl(owner, ckListView) {
  SetBounds(0, 0, 250, 150);
}

void TListView::AddColumn(const std::string& caption, int width, TAlignment alignment) {
  columns_.push_back({caption, width, alignment});
  Show(asColumns);
}

void TListView::SetColumnWidth(int index, int width) {
  columns_.at(index).Width = width;
  Show(asColumns);
}

void TListView::SetColumnCaption(int index, const std::string& caption) {
  columns_.at(index).Caption = caption;
  Show(asColumns);
}

int TListView::ShownWidth(int index) const {
  if (index < 0 || index >= ColumnCount()) return 0;
  // Until a layout has covered the column, its set width stands in, and a column that fits its
  // content counts as 0.
  return index < static_cast<int>(shown_widths_.size()) ? shown_widths_[index]
                                                         : std::max(columns_[index].Width, 0);
}

std::string TListView::CellText(int index, int column) const {
  if (index < 0 || index >= Count() || column < 0) return {};
  const TListItem& item = *items_[index];
  if (column == 0) return item.Caption();
  return column - 1 < item.SubItemCount() ? item.SubItem(column - 1) : std::string();
}

std::string TListView::CellHint(int index, int column) const {
  if (index < 0 || index >= Count() || column < 0 || column >= ColumnCount()) return {};
  if (const TListViewPeer* peer = ListPeer()) return peer->CellHint(index, column);
  int left = 0;
  for (int i = 0; i < column; ++i) left += ShownWidth(i);
  // The list's right edge can cut a cell too: a column from 200 to 300 in rows 250 wide shows 50,
  // so a cell needing 80 gets a hint.
  const int shown = std::min(left + ShownWidth(column), RowsWidth()) - left;
  return CellWidth(index, column) > shown ? CellText(index, column) : std::string();
}

TListViewPeer* TListView::ListPeer() const {
  // During an update the peer is not told of changes, so its rows may differ from items_;
  // measuring then falls back to the canvas.
  return update_count_ == 0 ? dynamic_cast<TListViewPeer*>(Peer()) : nullptr;
}

int TListView::CellWidth(int row, int column) const {
  if (const TListViewPeer* peer = ListPeer()) return peer->CellWidth(row, column);
  TRecordingCanvas canvas;
  canvas.Font = Font();
  if (row < 0) return canvas.TextWidth(columns_[column].Caption) + 2 * kCellMargin;
  const TListItem& item = *items_[row];
  const int image = column == 0 ? item.ImageIndex() : item.SubItemImage(column - 1);
  // The image and the check box each take a square of the text's height and a margin: at height
  // 13, both add 2 * (13 + 4) = 34.
  const int marks = (image >= 0 && small_images_ ? 1 : 0) + (column == 0 && Checkboxes ? 1 : 0);
  return canvas.TextWidth(CellText(row, column)) + 2 * kCellMargin +
         marks * (canvas.TextHeight("") + kCellMargin);
}

int TListView::RowsWidth() const {
  const TListViewPeer* peer = ListPeer();
  return peer ? peer->RowsWidth() : Width();
}

double TListView::TextScale() const {
  const TListViewPeer* peer = ListPeer();
  return peer ? peer->TextScale() : 1.0;
}

void TListView::LayOutColumns() {
  // Changed below may lead back here, for example through RowsResized; laying_out_ ends such a
  // nested call at once.
  if (update_count_ > 0 || laying_out_) return;
  laying_out_ = true;
  std::vector<int> widths = ShownColumnWidths(
      columns_, std::min(Count(), kFitRows),
      [this](int row, int column) { return CellWidth(row, column); }, RowsWidth(), TextScale());
  const bool changed = widths != shown_widths_;
  // Stored before Changed, so that a peer asking ShownWidth in answer reads the new widths.
  shown_widths_ = std::move(widths);
  if (changed) Changed(asColumns);
  laying_out_ = false;
}

void TListView::CreatePeers() {
  TWinControl::CreatePeers();
  // Runs after the base call, so that a peer created there can do the measuring.
  LayOutColumns();
}

void TListView::Resized() {
  TWinControl::Resized();
  LayOutColumns();
}

TListItem* TListView::Insert(int index) {
  // An index equal to Count() is valid and appends, which is how Add works.
  if (index < 0 || index > Count()) {
    throw Exception(Format("%s.Insert: list index out of bounds (%d)", Name(), index));
  }
  items_.insert(items_.begin() + index, std::make_unique<TListItem>(*this));
  Show(asItemAdded, index);
  return items_[index].get();
}

void TListView::Delete(int index) {
  if (index < 0 || index >= Count()) {
    throw Exception(Format("%s.Delete: list index out of bounds (%d)", Name(), index));
  }
  // Focus and selection are read before the erase, which destroys the row. Removing a selected row
  // tells the peer of the selection but does not fire OnSelectItem.
  if (focused_ == items_[index].get()) focused_ = nullptr;
  const bool was_selected = items_[index]->Selected();
  items_.erase(items_.begin() + index);
  Show(asItemDeleted, index);
  if (was_selected) Show(asSelection);
}

void TListView::Clear() {
  items_.clear();
  focused_ = nullptr;
  Show(asItems);
}

void TListView::EndUpdate() {
  // Only the outermost call shows the list; one without a matching BeginUpdate does nothing.
  if (update_count_ > 0 && --update_count_ == 0) Show(asItems);
}

TListItem* TListView::Selected() const {
  for (const auto& item : items_) {
    if (item->Selected()) return item.get();
  }
  return nullptr;
}

void TListView::SetSelected(TListItem* item) {
  // The other rows are unselected first, also with MultiSelect. A null item clears the selection
  // but leaves the focus where it is.
  for (auto& other : items_) {
    if (other.get() != item) other->SetSelected(false);
  }
  if (item) {
    item->SetSelected(true);
    SetItemFocused(item);
  }
}

void TListView::SetItemFocused(TListItem* item) {
  focused_ = item;
  Show(asSelection);
}

std::optional<TRect> TListView::ItemRect(int index, int column) const {
  if (index < 0 || index >= Count() || column < 0 || column >= ColumnCount()) return std::nullopt;
  const std::optional<TCellPlace> place = Peer() ? Peer()->ItemRect(index, column) : std::nullopt;
  // A place from the peer decides, and one not shown gives nothing. Only without a place is the
  // rectangle computed: row 2 then spans 51 to 68, as the header takes the first 17.
  if (place) return place->Shown ? std::optional(place->Rect) : std::nullopt;
  int left = 0;
  for (int i = 0; i < column; ++i) left += ShownWidth(i);
  const int top = (index + 1) * kRowHeight;
  return TRect{left, top, left + ShownWidth(column), top + kRowHeight};
}

int TListView::SelCount() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(),
                                        [](const auto& item) { return item->Selected(); }));
}

void TListView::AlphaSort() {
  const auto compare = [this](const std::unique_ptr<TListItem>& first,
                              const std::unique_ptr<TListItem>& second) {
    int result = 0;
    if (OnCompare) {
      OnCompare(*this, first.get(), second.get(), result);
    } else {
      result = CompareText(first->Caption(), second->Caption());
    }
    return result < 0;
  };
  // The sort moves the owning pointers, not the rows, so TListItem pointers and focused_ stay
  // valid while indexes change.
  std::stable_sort(items_.begin(), items_.end(), compare);
  Show(asItems);
}

void TListView::SetSmallImages(TImageList* images) {
  small_images_ = images;
  Show(asImages);
}

void TListView::UserSelect(const std::vector<int>& selected, int focused) {
  focused_ = focused >= 0 && focused < Count() ? items_[focused].get() : nullptr;
  // All flags are set before the first event, so handlers see the final selection: going from row
  // 0 to row 2 fires false for 0, then true for 2. Writing selected_ directly keeps Changed from
  // being called for what the user did.
  std::vector<TListItem*> changed;
  for (int i = 0; i < Count(); ++i) {
    const bool now = std::find(selected.begin(), selected.end(), i) != selected.end();
    if (now != items_[i]->selected_) {
      items_[i]->selected_ = now;
      changed.push_back(items_[i].get());
    }
  }
  // Unselections first, as the user sees them happen.
  for (TListItem* item : changed) {
    if (!item->selected_ && OnSelectItem) OnSelectItem(*this, item, false);
  }
  for (TListItem* item : changed) {
    if (item->selected_ && OnSelectItem) OnSelectItem(*this, item, true);
  }
}

void TListView::UserMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
}

void TListView::UserCheck(int index, bool checked) {
  if (index < 0 || index >= Count() || items_[index]->checked_ == checked) return;
  items_[index]->checked_ = checked;
  if (OnItemChecked) OnItemChecked(*this, items_[index].get());
}

bool TListView::UserDragOver(const TControl& source, TListItem* item) {
  bool accept = false;
  if (OnDragOver) OnDragOver(*this, source, item, accept);
  return accept;
}

bool TListView::UserDragDrop(const TControl& source, TListItem* item) {
  // The drop asks OnDragOver once more, so its answer at that moment counts; without a handler
  // accept stays false and the drop is refused.
  if (!UserDragOver(source, item)) return false;
  if (OnDragDrop) OnDragDrop(*this, source, item);
  return true;
}

std::string TListView::InfoTip(TListItem* item) {
  std::string tip;
  if (item && OnInfoTip) OnInfoTip(*this, item, tip);
  return tip;
}

void TListView::UserColumnClick(int column) {
  if (column >= 0 && column < ColumnCount() && OnColumnClick) OnColumnClick(*this, column);
}

void TListView::UserScroll() {
  if (OnScroll) OnScroll(*this);
}

void TListView::ItemChanged(const TListItem& item) {
  // Checked here as well as in Show, to spare the search in Index() for each change during an
  // update.
  if (update_count_ == 0) Show(asItem, item.Index());
}

void TListView::SelectionChanged(TListItem* item, bool selected) {
  Show(asSelection);
  // Fires during an update too; only the report to the peer is held back.
  if (OnSelectItem) OnSelectItem(*this, item, selected);
}

void TListView::Show(TAspect aspect, int index) {
  if (update_count_ > 0) return;
  Changed(aspect, index);
  // One changed row gets the cheaper check of RowChanged, a selection alters no width, and other
  // changes lay out all columns.
  if (aspect == asItem) {
    RowChanged(index);
  } else if (aspect != asSelection) {
    LayOutColumns();
  }
}

void TListView::RowChanged(int index) {
  // Rows from kFitRows on have no part in the widths.
  if (index >= kFitRows) return;
  for (int column = 0; column < ColumnCount(); ++column) {
    // Columns already at the cap are passed over. One showing at 80 leads to a new layout when the
    // cell needs 95, but not when it needs 60.
    const bool fits = columns_[column].Width < 0 &&
                      ShownWidth(column) < ScaledWidth(kMaxFitColumnWidth, TextScale());
    if (fits && CellWidth(index, column) > ShownWidth(column)) {
      LayOutColumns();
      return;
    }
  }
}

void TListView::UserColumnTrack(TColumnTrack, int column, int width) {
  if (column < 0 || column >= ColumnCount() || width < 0) return;
  // Converts back to the designed size, as the layout scales up again: 150 at scale 1.5 is stored
  // as 100. A column that fitted its content has a set width from then on.
  columns_[column].Width = static_cast<int>(std::lround(width / TextScale()));
  LayOutColumns();
}

}  // namespace tav
