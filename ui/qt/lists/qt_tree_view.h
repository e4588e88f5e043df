#pragma once

#include <unordered_map>

#include "ui/qt/qt_control.h"
#include "ui/lists/tree_view.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace tav {

// A tree of items, one per node, kept in step node by node; the user's expanding, collapsing
// and editing pass the model's handlers, which may refuse. A node shown cut tips its whole text.
class TQtTreeView : public TQtControl, public TTreeViewPeer {
 public:
  explicit TQtTreeView(TTreeView& control);
  ~TQtTreeView() override;

  void NodeAdded(const TTreeNode& node) override;
  void NodeDeleting(const TTreeNode& node) override;
  void NodeChanged(const TTreeNode& node) override;
  void NodeEdit(const TTreeNode& node) override;
  // What the widest node needs, with its indentation, the frame and a scroll bar beside it.
  int TextWidth() const override;

 protected:
  QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
  void Apply(TAspect aspect, int index) override;

 private:
  class TEditDelegate;
  class TPressFilter;
  class TDropFilter;
  class TScrollBarFilter;
  QTreeWidgetItem* MakeItem(const TTreeNode& node);
  void ShowNode(QTreeWidgetItem* item, const TTreeNode& node) const;
  void Forget(const TTreeNode& node);
  TTreeNode* NodeOf(QTreeWidgetItem* item) const;
  void Rebuild();
  void UserExpand(QTreeWidgetItem* item, bool expand);

  TTreeView& tree_view_;
  QTreeWidget* widget_;
  TEditDelegate* delegate_;  // owned by the widget, which may outlive this adapter
  std::unordered_map<const TTreeNode*, QTreeWidgetItem*> items_;
};

}  // namespace tav
