#include "ui/qt/lists/qt_tree_view.h"

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeWidget>
#include <algorithm>

#include "ui/qt/lists/qt_hinted_items.h"
#include "ui/lists/list_columns.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {

namespace {
constexpr int kNodeRole = Qt::UserRole;
}

// Asks the model before an item is edited in place.
class TQtTreeView::TEditDelegate : public QStyledItemDelegate {
 public:
  TEditDelegate(TQtTreeView& owner, QObject* parent)
      : QStyledItemDelegate(parent), owner_(&owner) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    if (!owner_) return nullptr;
    TTreeNode* node = owner_->NodeOf(owner_->widget_->itemFromIndex(index));
    bool allow = false;
    if (!owner_->UserAction([&] { allow = owner_->tree_view_.UserStartEdit(node); }) || !allow) {
      return nullptr;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
  }

  TQtTreeView* owner_;  // nullptr once the adapter is gone
};

// Tells the model of a press on the viewport before the widget selects the node under it.
class TQtTreeView::TPressFilter : public QObject {
 public:
  TPressFilter(TQtTreeView& owner, QObject* parent) : QObject(parent), owner_(owner) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    TTreeNode* node = owner_.NodeOf(owner_.widget_->itemAt(at));
    return !owner_.UserAction([&] { owner_.tree_view_.UserMouseDown(node); });
  }

 private:
  TQtTreeView& owner_;
};

// Offers the program's own drag (the model's drag source) to the model's handlers at the node under the mouse: the
// drop is shown as possible, and taken, only where they take it.
class TQtTreeView::TDropFilter : public QObject {
 public:
  TDropFilter(TQtTreeView& owner, QObject* parent) : QObject(parent), owner_(owner) {}
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
      return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const TControl* source = TControl::DragSource();
    if (!source || !drop->mimeData()->hasFormat(kDragFormat)) {
      drop->ignore();
      return true;
    }
    if (type == QEvent::DragEnter) {  // so that the moves over the nodes follow
      drop->acceptProposedAction();
      return true;
    }
    TTreeNode* node = owner_.NodeOf(owner_.widget_->itemAt(drop->position().toPoint()));
    const std::any dragged = source->DragObject();
    bool taken = false;
    owner_.UserAction([&] {
      taken = type == QEvent::Drop ? owner_.tree_view_.UserDragDrop(dragged, node)
                                   : owner_.tree_view_.UserDragOver(dragged, node);
    });
    if (taken) {
      drop->acceptProposedAction();
    } else {
      drop->ignore();
    }
    return true;
  }

 private:
  TQtTreeView& owner_;
};

// The rows' scroll bar coming or going narrows or widens the rows' area: the model fits the
// tree to its nodes anew, once the widget has laid itself out.
class TQtTreeView::TScrollBarFilter : public QObject {
 public:
  TScrollBarFilter(TQtTreeView& owner, QObject* parent) : QObject(parent), owner_(owner) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
      QMetaObject::invokeMethod(
          owner_.Context(), [this] { owner_.tree_view_.RowsResized(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  TQtTreeView& owner_;
};

TQtTreeView::TQtTreeView(TTreeView& control)
    : TQtControl(control, new QTreeWidget(ParentWidget(control))),
      tree_view_(control),
      widget_(static_cast<QTreeWidget*>(Widget())),
      delegate_(new TEditDelegate(*this, widget_)) {
  WatchEvents(widget_->viewport());
  // Owned by the adapter's context, so that no press reaches it once the adapter is gone.
  widget_->viewport()->installEventFilter(new TPressFilter(*this, Context()));
  widget_->viewport()->installEventFilter(new TDropFilter(*this, Context()));
  widget_->viewport()->setAcceptDrops(true);
  // The scroll bar shows and hides with the container that the scroll area keeps it in.
  widget_->verticalScrollBar()->parentWidget()->installEventFilter(
      new TScrollBarFilter(*this, Context()));
  widget_->setHeaderHidden(true);
  widget_->setColumnCount(1);
  widget_->setItemDelegate(delegate_);
  widget_->setEditTriggers(control.ReadOnly ? QAbstractItemView::NoEditTriggers
                                            : QAbstractItemView::SelectedClicked |
                                                  QAbstractItemView::EditKeyPressed);
  QObject::connect(widget_, &QTreeWidget::currentItemChanged, Context(),
                   [this](QTreeWidgetItem* current) {
                     UserAction([&] { tree_view_.UserSelect(NodeOf(current)); });
                   });
  QObject::connect(widget_, &QTreeWidget::itemExpanded, Context(),
                   [this](QTreeWidgetItem* item) { UserExpand(item, true); });
  QObject::connect(widget_, &QTreeWidget::itemCollapsed, Context(),
                   [this](QTreeWidgetItem* item) { UserExpand(item, false); });
  QObject::connect(widget_, &QTreeWidget::itemChanged, Context(), [this](QTreeWidgetItem* item) {
    TTreeNode* node = NodeOf(item);
    const std::string text = FromQString(item->text(0));
    UserAction([&] { tree_view_.UserEdited(node, text); });
  });
}

TQtTreeView::~TQtTreeView() { delegate_->owner_ = nullptr; }

void TQtTreeView::UserExpand(QTreeWidgetItem* item, bool expand) {
  TTreeNode* node = NodeOf(item);
  if (!UserAction([&] { tree_view_.UserExpand(node, expand); })) return;
  // Shows the node as the model has it: as it stays when refused, and expanded again when the
  // handler added its children (adding them shows the node as it was before).
  if (node) NodeChanged(*node);
}

TTreeNode* TQtTreeView::NodeOf(QTreeWidgetItem* item) const {
  return item ? reinterpret_cast<TTreeNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* TQtTreeView::MakeItem(const TTreeNode& node) {
  auto* item = new THintedTreeItem;
  item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
  if (!tree_view_.ReadOnly) item->setFlags(item->flags() | Qt::ItemIsEditable);
  items_[&node] = item;
  ShowNode(item, node);
  for (int i = 0; i < node.Count(); ++i) item->addChild(MakeItem(*node.Item(i)));
  return item;
}

void TQtTreeView::ShowNode(QTreeWidgetItem* item, const TTreeNode& node) const {
  item->setText(0, ToQString(node.Text()));
  const int image =
      node.Selected() && node.SelectedIndex() >= 0 ? node.SelectedIndex() : node.ImageIndex();
  item->setIcon(0,
                ImageIcon(tree_view_.Images(), image, tree_view_.StateImages(), node.StateIndex()));
  item->setChildIndicatorPolicy(node.HasChildren()
                                    ? QTreeWidgetItem::ShowIndicator
                                    : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  item->setExpanded(node.Expanded());
}

void TQtTreeView::Forget(const TTreeNode& node) {
  items_.erase(&node);
  for (int i = 0; i < node.Count(); ++i) Forget(*node.Item(i));
}

void TQtTreeView::Rebuild() {
  widget_->clear();
  items_.clear();
  for (int i = 0; i < tree_view_.Count(); ++i)
    widget_->addTopLevelItem(MakeItem(*tree_view_.Item(i)));
  // Expanding shows only once the children are there.
  for (auto& [node, item] : items_) item->setExpanded(node->Expanded());
}

void TQtTreeView::NodeAdded(const TTreeNode& node) {
  TApplyingScope applying(*this);
  QTreeWidgetItem* item = MakeItem(node);
  if (!node.Parent()) {
    widget_->insertTopLevelItem(node.Index(), item);
  } else if (auto parent = items_.find(node.Parent()); parent != items_.end()) {
    parent->second->insertChild(node.Index(), item);
    parent->second->setExpanded(node.Parent()->Expanded());
  }
}

void TQtTreeView::NodeDeleting(const TTreeNode& node) {
  TApplyingScope applying(*this);
  const auto found = items_.find(&node);
  if (found == items_.end()) return;
  QTreeWidgetItem* item = found->second;
  Forget(node);
  delete item;  // with its children
}

void TQtTreeView::NodeChanged(const TTreeNode& node) {
  TApplyingScope applying(*this);
  if (const auto found = items_.find(&node); found != items_.end()) ShowNode(found->second, node);
}

void TQtTreeView::NodeEdit(const TTreeNode& node) {
  if (const auto found = items_.find(&node); found != items_.end())
    widget_->editItem(found->second, 0);
}

int TQtTreeView::TextWidth() const {
  int widest = 0;
  for (const auto& [node, item] : items_) {
    int depth = widget_->rootIsDecorated() ? 1 : 0;
    for (const QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) ++depth;
    widest = std::max(widest, depth * widget_->indentation() +
                                  CellFitWidth(*widget_, widget_->indexFromItem(item)));
  }
  if (widest == 0) return 0;
  const QScrollBar& bar = *widget_->verticalScrollBar();
  return std::min(widest, ScaledWidth(kMaxFitColumnWidth, TextScale(*widget_))) +
         2 * widget_->frameWidth() +
         (bar.isVisible() ? bar.sizeHint().width() : 0);
}

void TQtTreeView::Apply(TAspect aspect, int) {
  switch (aspect) {
    case asItems:
    case asImages:
      Rebuild();
      [[fallthrough]];
    case asSelection: {
      const auto found = items_.find(tree_view_.Selected());
      widget_->setCurrentItem(found == items_.end() ? nullptr : found->second);
      break;
    }
    default:
      break;
  }
}

}  // namespace tav
