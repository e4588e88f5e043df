#include "ui/qt/lists/qt_list_view.h"

#include <QtCore/QMimeData>
#include <QtGui/QCursor>
#include <QtGui/QDropEvent>
#include <QtGui/QHelpEvent>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <utility>

#include "ui/image_list.h"
#include "ui/qt/lists/qt_hinted_items.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {

namespace {
// A list with images keeps an image's room in every row, as the desktop's lists do: a row keeps
// its height and its caption its place whichever image it shows, or none (the view measures all
// rows by its first).
QIcon RoomOfImage(const TImageList& images) {
  QPixmap blank(images.Width(), images.Height());
  blank.fill(Qt::transparent);
  return QIcon(blank);
}
}  // namespace

// Column widths change by the user's hand only while a mouse button is down on the header; its
// release ends the drag of a column edge.
class TQtListView::THeaderFilter : public QObject {
 public:
  explicit THeaderFilter(TQtListView& owner) : owner_(owner) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) owner_.header_pressed_ = true;
    if (event->type() == QEvent::MouseButtonRelease) {
      owner_.header_pressed_ = false;
      owner_.UserHeaderReleased();
    }
    return false;
  }

 private:
  TQtListView& owner_;
};

// The program's own drags over the rows go to the model, which alone decides where a drop is
// taken; a tip asked for over a row is the model's text, else the hint of a cell shown cut. The
// rows' area changing its width has the model lay out the columns anew.
class TQtListView::TViewportFilter : public QObject {
 public:
  TViewportFilter(TQtListView& owner, QObject* parent) : QObject(parent), owner_(owner) {}
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        Drag(static_cast<QDropEvent*>(event));
        return true;
      case QEvent::ToolTip:
        Tip(static_cast<QHelpEvent*>(event));
        return true;
      case QEvent::Resize:
        owner_.list_view_.RowsResized();
        return false;
      default:
        return false;
    }
  }

 private:
  void Drag(QDropEvent* drop) {
    const TControl* source = TControl::DragSource();
    if (!source || !drop->mimeData()->hasFormat(kDragFormat)) {
      drop->ignore();
      return;
    }
    if (drop->type() == QEvent::DragEnter) {  // so that the moves over the rows follow
      drop->acceptProposedAction();
      return;
    }
    TListItem* row = owner_.RowAt(drop->position().toPoint());
    bool taken = false;
    owner_.UserAction([&] {
      taken = drop->type() == QEvent::Drop ? owner_.list_view_.UserDragDrop(*source, row)
                                           : owner_.list_view_.UserDragOver(*source, row);
    });
    if (taken) {
      drop->acceptProposedAction();
    } else {
      drop->ignore();
    }
  }

  // The model's tip of the row, else the whole text of a cell its column cuts short.
  void Tip(QHelpEvent* help) {
    TListItem* row = owner_.RowAt(help->pos());
    std::string tip;
    owner_.UserAction([&] { tip = owner_.list_view_.InfoTip(row); });
    const QString hint = owner_.widget_->indexAt(help->pos()).data(Qt::ToolTipRole).toString();
    if (tip.empty() && hint.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), tip.empty() ? hint : ToQString(tip),
                         owner_.widget_->viewport());
    }
  }

  TQtListView& owner_;
};

TQtListView::TQtListView(TListView& control)
    : TQtControl(control, new QTreeWidget(ParentWidget(control))),
      list_view_(control),
      widget_(static_cast<QTreeWidget*>(Widget())),
      header_filter_(std::make_unique<THeaderFilter>(*this)) {
  widget_->header()->viewport()->installEventFilter(header_filter_.get());
  QObject::connect(widget_->header(), &QHeaderView::sectionResized, Context(),
                   [this](int column, int old_width, int new_width) {
                     UserSectionResized(column, old_width, new_width);
                   });
  widget_->header()->setSectionsClickable(true);
  QObject::connect(widget_->header(), &QHeaderView::sectionClicked, Context(),
                   [this](int column) { UserAction([&] { list_view_.UserColumnClick(column); }); });
  WatchEvents(widget_->viewport());
  // Owned by the adapter's context, so that no event reaches it once the adapter is gone.
  widget_->viewport()->installEventFilter(new TViewportFilter(*this, Context()));
  widget_->viewport()->setAcceptDrops(true);
  widget_->setRootIsDecorated(false);
  widget_->setUniformRowHeights(true);
  widget_->setAllColumnsShowFocus(true);
  widget_->header()->setStretchLastSection(false);
  // The model's widths hold as given: the style's least width of a section (about three
  // characters) would widen a narrow column, and the last one then overruns the rows' width.
  widget_->header()->setMinimumSectionSize(0);
  widget_->setSelectionMode(control.MultiSelect ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::SingleSelection);
  QObject::connect(widget_, &QTreeWidget::itemSelectionChanged, Context(),
                   [this] { UserSelectionChanged(); });
  // Emitted once the press has selected the row under it.
  QObject::connect(widget_, &QTreeWidget::pressed, Context(), [this] {
    const QPoint at = widget_->viewport()->mapFromGlobal(QCursor::pos());
    const Qt::MouseButtons held = QApplication::mouseButtons();
    const TMouseButton button = held & Qt::LeftButton    ? mbLeft
                                : held & Qt::RightButton ? mbRight
                                                         : mbMiddle;
    const TShiftState shift = ToShiftState(QApplication::keyboardModifiers());
    UserAction([&] { list_view_.UserMouseDown(button, shift, at.x(), at.y()); });
  });
  for (QScrollBar* bar : {widget_->verticalScrollBar(), widget_->horizontalScrollBar()}) {
    QObject::connect(bar, &QScrollBar::valueChanged, Context(),
                     [this] { UserAction([&] { list_view_.UserScroll(); }); });
  }
  QObject::connect(widget_, &QTreeWidget::itemChanged, Context(),
                   [this](QTreeWidgetItem* row, int) {
                     const int index = widget_->indexOfTopLevelItem(row);
                     const bool checked = row->checkState(0) == Qt::Checked;
                     UserAction([&] { list_view_.UserCheck(index, checked); });
                   });
}

TQtListView::~TQtListView() = default;

void TQtListView::UserSectionResized(int column, int old_width, int new_width) {
  if (!header_pressed_ || showing_widths_) return;
  if (tracked_column_ != column) {
    UserHeaderReleased();  // a drag of another edge ended unseen
    if (!UserAction([&] { list_view_.UserColumnTrack(ctBeginTrack, column, old_width); })) return;
    tracked_column_ = column;
  }
  UserAction([&] { list_view_.UserColumnTrack(ctTrack, column, new_width); });
}

void TQtListView::UserHeaderReleased() {
  if (tracked_column_ < 0) return;
  const int column = std::exchange(tracked_column_, -1);
  UserAction([&] { list_view_.UserColumnTrack(ctEndTrack, column, widget_->columnWidth(column)); });
}

void TQtListView::UserSelectionChanged() {
  std::vector<int> selected;
  for (QTreeWidgetItem* row : widget_->selectedItems()) {
    selected.push_back(widget_->indexOfTopLevelItem(row));
  }
  const int focused = widget_->indexOfTopLevelItem(widget_->currentItem());
  UserAction([&] { list_view_.UserSelect(selected, focused); });
}

std::optional<TCellPlace> TQtListView::ItemRect(int index, int column) const {
  QTreeWidgetItem* row = widget_->topLevelItem(index);
  if (!row) return std::nullopt;
  const QRect rows = widget_->viewport()->geometry();  // below the header
  const QRect line = widget_->visualItemRect(row);    // in the viewport's coordinates
  const int left = rows.left() + widget_->header()->sectionViewportPosition(column);
  const int top = rows.top() + line.top();
  TCellPlace place;
  place.Rect = {left, top, left + widget_->header()->sectionSize(column), top + line.height()};
  place.Shown = !line.isEmpty() && line.top() >= 0 && line.bottom() < rows.height();
  return place;
}

int TQtListView::CellWidth(int row, int column) const {
  if (row < 0) return HeaderFitWidth(*widget_->header(), column);
  return CellFitWidth(*widget_, widget_->model()->index(row, column));
}

int TQtListView::RowsWidth() const { return widget_->viewport()->width(); }

double TQtListView::TextScale() const { return tav::TextScale(*widget_); }

std::string TQtListView::CellHint(int row, int column) const {
  return FromQString(CutCellText(*widget_, widget_->model()->index(row, column)));
}

TListItem* TQtListView::RowAt(const QPoint& at) const {
  const int index = widget_->indexOfTopLevelItem(widget_->itemAt(at));
  return index >= 0 && index < list_view_.Count() ? list_view_.Item(index) : nullptr;
}

QTreeWidgetItem* TQtListView::MakeRow(int index) const {
  auto* row = new THintedTreeItem;
  ShowRow(row, index);
  return row;
}

void TQtListView::ShowRow(QTreeWidgetItem* row, int index) const {
  const TListItem& item = *list_view_.Item(index);
  row->setText(0, ToQString(item.Caption()));
  for (int column = 1; column < list_view_.ColumnCount(); ++column) {
    row->setText(
        column, column - 1 < item.SubItemCount() ? ToQString(item.SubItem(column - 1)) : QString());
    row->setIcon(column, ImageIcon(list_view_.SmallImages(), item.SubItemImage(column - 1)));
  }
  for (int column = 0; column < list_view_.ColumnCount(); ++column) {
    row->setTextAlignment(column, ToQtAlignment(list_view_.Column(column).Alignment));
  }
  QIcon icon = ImageIcon(list_view_.SmallImages(), item.ImageIndex());
  if (icon.isNull() && list_view_.SmallImages()) icon = RoomOfImage(*list_view_.SmallImages());
  if (item.Cut() && !icon.isNull()) {
    icon = QIcon(icon.pixmap(icon.availableSizes().value(0, QSize(16, 16)), QIcon::Disabled));
  }
  row->setIcon(0, icon);
  if (list_view_.Checkboxes) row->setCheckState(0, item.Checked() ? Qt::Checked : Qt::Unchecked);
}

void TQtListView::ShowSelection() {
  for (int i = 0; i < list_view_.Count(); ++i) {
    widget_->topLevelItem(i)->setSelected(list_view_.Item(i)->Selected());
  }
  TListItem* focused = list_view_.ItemFocused();
  if (focused) {
    widget_->setCurrentItem(widget_->topLevelItem(focused->Index()), 0,
                            QItemSelectionModel::NoUpdate);
  }
}

void TQtListView::Apply(TAspect aspect, int index) {
  switch (aspect) {
    case asColumns: {
      QStringList captions;
      for (int column = 0; column < list_view_.ColumnCount(); ++column) {
        captions << ToQString(list_view_.Column(column).Caption);
      }
      widget_->setColumnCount(list_view_.ColumnCount());
      widget_->setHeaderLabels(captions);
      showing_widths_ = true;
      for (int column = 0; column < list_view_.ColumnCount(); ++column) {
        widget_->setColumnWidth(column, list_view_.ShownWidth(column));
        widget_->headerItem()->setTextAlignment(column,
                                                ToQtAlignment(list_view_.Column(column).Alignment));
      }
      showing_widths_ = false;
      break;
    }
    case asItems:
    case asImages:
      widget_->clear();
      for (int i = 0; i < list_view_.Count(); ++i) widget_->addTopLevelItem(MakeRow(i));
      ShowSelection();
      break;
    case asItemAdded:
      widget_->insertTopLevelItem(index, MakeRow(index));
      break;
    case asItem:
      ShowRow(widget_->topLevelItem(index), index);
      break;
    case asItemDeleted:
      delete widget_->takeTopLevelItem(index);
      break;
    case asSelection:
      ShowSelection();
      break;
    default:
      break;
  }
}

}  // namespace tav
