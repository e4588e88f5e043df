#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/lists/list_columns.h"
#include "ui/win_control.h"

namespace tav {

class TImageList;
class TListView;

// One row of a list view: its caption, the texts of the further columns, an image, a check
// box and an object the row does not own.
class TListItem {
 public:
  explicit TListItem(TListView& owner) : owner_(owner) {}

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  int SubItemCount() const { return static_cast<int>(sub_items_.size()); }
  const std::string& SubItem(int index) const { return sub_items_.at(index); }
  void SetSubItem(int index, const std::string& text);  // adds empty ones up to index
  void AddSubItem(const std::string& text) { SetSubItem(SubItemCount(), text); }
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int index);
  // The image beside a sub-item's text; -1 (none) unless set.
  int SubItemImage(int index) const;
  void SetSubItemImage(int index, int image_index);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);  // fires OnItemChecked
  bool Cut() const { return cut_; }
  void SetCut(bool cut);  // its image drawn dimmed
  bool Selected() const { return selected_; }
  void SetSelected(bool selected);  // fires OnSelectItem
  int Index() const;
  TListView& Owner() const { return owner_; }

  void* Data = nullptr;

 private:
  friend class TListView;
  void Changed();

  TListView& owner_;
  std::string caption_;
  std::vector<std::string> sub_items_;
  std::vector<int> sub_item_images_;
  int image_index_ = -1;
  bool checked_ = false;
  bool cut_ = false;
  bool selected_ = false;
};

// What a back end that lays out a list's rows measures of them, in its fonts and style.
class TListViewPeer {
 public:
  virtual ~TListViewPeer() = default;
  // The width a cell needs to show whole; row -1 is the column's caption.
  virtual int CellWidth(int row, int column) const = 0;
  // The width of the area the rows show in, inside the list's frame, beside its scroll bar.
  virtual int RowsWidth() const = 0;
  // How many times larger than designed the list's texts show: a desktop of larger fonts shows
  // the widths set for the columns (in pixels of the designed size) that much wider too.
  virtual double TextScale() const = 0;
  // The whole text of a cell that shows cut, by its column or by the edge of the rows' area
  // where they are scrolled to; empty where it shows whole.
  virtual std::string CellHint(int row, int column) const = 0;
};

// The phases of the user's drag of a column's edge.
enum TColumnTrack { ctBeginTrack, ctTrack, ctEndTrack };

using TSelectItemEvent = std::function<void(TComponent& sender, TListItem* item, bool selected)>;
using TListItemEvent = std::function<void(TComponent& sender, TListItem* item)>;
using TColumnClickEvent = std::function<void(TComponent& sender, int column)>;
// Below zero when first goes before second, zero when they are equal.
using TListCompareEvent =
    std::function<void(TComponent& sender, TListItem* first, TListItem* second, int& compare)>;

// What a control's drag (the source) offers above a row (nullptr: beside the rows).
using TListDragOverEvent =
    std::function<void(TComponent& sender, const TControl& source, TListItem* item, bool& accept)>;
using TListDragDropEvent =
    std::function<void(TComponent& sender, const TControl& source, TListItem* item)>;
// The tip of a row under the mouse; left empty, none shows.
using TListInfoTipEvent =
    std::function<void(TComponent& sender, TListItem* item, std::string& tip)>;

// A list of rows in columns (report style). Selecting or checking a row, in code or by the
// user, fires OnSelectItem or OnItemChecked. A drag over the list is asked for by OnDragOver
// and, dropped where it was accepted, handed to OnDragDrop; OnInfoTip gives a row's tip.
class TListView : public TWinControl {
 public:
  explicit TListView(TComponent* owner);

  // The width may be TListColumn::kFitWidth: the column then fits what it shows (ShownWidth).
  void AddColumn(const std::string& caption, int width, TAlignment alignment = taLeftJustify);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const TListColumn& Column(int index) const { return columns_.at(index); }
  void SetColumnWidth(int index, int width);
  // The width at which the column shows, in pixels, by the rule of ShownColumnWidths over its
  // first kFitRows rows, a width set grown by the back end's text scale; measured by the back end,
  // or without one by the fixed font model of the null back end's canvas (a cell's text with a
  // margin of kCellMargin each side and the image or check box before it).
  int ShownWidth(int index) const;
  static constexpr int kFitRows = 100;
  static constexpr int kCellMargin = 4;
  // The whole text of a cell that its column or the list's edge cuts, which the list shows as
  // the cell's hint; empty where the cell shows whole.
  std::string CellHint(int index, int column) const;
  // The text a row shows in the column.
  std::string CellText(int index, int column) const;
  void SetColumnCaption(int index, const std::string& caption);

  int Count() const { return static_cast<int>(items_.size()); }
  TListItem* Item(int index) const { return items_.at(index).get(); }
  TListItem* Add() { return Insert(Count()); }
  TListItem* Insert(int index);
  void Delete(int index);
  void Clear();
  void BeginUpdate() { ++update_count_; }
  void EndUpdate();  // the outermost shows the whole list anew

  TListItem* Selected() const;        // the first selected row
  void SetSelected(TListItem* item);  // selects only that row (nullptr: none) and focuses it
  TListItem* ItemFocused() const { return focused_; }
  void SetItemFocused(TListItem* item);
  int SelCount() const;
  // Where the row shows its cell of the column, in the list's coordinates, for an editor laid
  // over it; nothing while the row is scrolled out of view (under the column headers or past the
  // list's bottom edge) and for a row or column that is not there. Without a back end that places
  // rows, rows of kRowHeight under a header as high, none scrolled.
  std::optional<TRect> ItemRect(int index, int column) const;
  static constexpr int kRowHeight = 17;
  // Puts the rows in the order of OnCompare, equal rows keeping theirs; without a handler by
  // their captions in any letter case.
  void AlphaSort();
  TImageList* SmallImages() const { return small_images_; }
  void SetSmallImages(TImageList* images);

  bool MultiSelect = false;  // before showing
  bool Checkboxes = false;   // before showing
  TSelectItemEvent OnSelectItem;
  TListItemEvent OnItemChecked;
  TColumnClickEvent OnColumnClick;
  TListCompareEvent OnCompare;

  TMouseEvent OnMouseDown;
  TListDragOverEvent OnDragOver;  // accept starts false
  TListDragDropEvent OnDragDrop;
  TListInfoTipEvent OnInfoTip;
  TNotifyEvent OnScroll;  // the user scrolled the rows, so that they show elsewhere

  // User actions: the rows now selected (by index) and the focused row (-1: none).
  void UserSelect(const std::vector<int>& selected, int focused);
  // A mouse button pressed in the list, after the press selected the row under it.
  void UserMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void UserCheck(int index, bool checked);
  // The row is the one under the mouse (nullptr: none); true where a drop is taken.
  bool UserDragOver(const TControl& source, TListItem* item);
  bool UserDragDrop(const TControl& source, TListItem* item);  // only where a drop is taken
  std::string InfoTip(TListItem* item);  // empty without a row or a tip
  void UserColumnClick(int column);  // a click on the column's header
  void UserScroll();
  // The back end's area of the rows changed its width, which the last column may fill.
  void RowsResized() { LayOutColumns(); }
  // The user drags the edge of a column (-1: unknown) to a width in pixels (-1: unknown), which
  // the column keeps as set (at the designed text size).
  virtual void UserColumnTrack(TColumnTrack track, int column, int width);

  void CreatePeers() override;

 protected:
  void Resized() override;

 private:
  friend class TListItem;
  void ItemChanged(const TListItem& item);
  void SelectionChanged(TListItem* item, bool selected);
  void Show(TAspect aspect, int index = -1);  // to the peer, unless updating
  TListViewPeer* ListPeer() const;
  int CellWidth(int row, int column) const;
  int RowsWidth() const;
  double TextScale() const;
  // Works out the widths shown anew, and shows them where they changed.
  void LayOutColumns();
  // A row changed: the columns that fit their rows widen where it needs more; they narrow only
  // when the rows are shown anew, so that values that change do not make them jump.
  void RowChanged(int index);

  std::vector<TListColumn> columns_;
  std::vector<int> shown_widths_;
  bool laying_out_ = false;
  std::vector<std::unique_ptr<TListItem>> items_;
  TListItem* focused_ = nullptr;
  TImageList* small_images_ = nullptr;
  int update_count_ = 0;
};

}  // namespace tav
