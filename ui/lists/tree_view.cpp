/*
 * Keeps a tree of nodes, each owned by its parent's list or by roots_, and passes changes on to
 * the back end. Changes of single nodes go to the peer that NodePeer finds; Clear, EndUpdate and
 * TextsChanged report through the control's own Changed. While update_count_ is above 0 both ways
 * are silent for nodes and texts, and the outermost EndUpdate makes up for it with one asItems.
 * The User methods take the user's actions and put them to the program's handlers.
 */
#include "ui/lists/tree_view.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

void TTreeNode::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed();
  tree_.TextsChanged();
}

void TTreeNode::SetImageIndex(int index) {
  if (index == image_index_) return;
  image_index_ = index;
  Changed();
}

void TTreeNode::SetSelectedIndex(int index) {
  if (index == selected_index_) return;
  selected_index_ = index;
  Changed();
}

void TTreeNode::SetStateIndex(int index) {
  if (index == state_index_) return;
  state_index_ = index;
  Changed();
}

void TTreeNode::SetExpanded(bool expanded) {
  if (expanded == expanded_) return;
  expanded_ = expanded;
  Changed();
}

void TTreeNode::SetHasChildren(bool value) {
  if (value == has_children_) return;
  has_children_ = value;
  Changed();
}

// Going through TTreeView::Delete tells the peer of each child and drops a selection inside it;
// the erase there shortens children_, which ends the loop.
void TTreeNode::DeleteChildren() {
  while (!children_.empty()) tree_.Delete(children_.back().get());
}

bool TTreeNode::Selected() const { return tree_.Selected() == this; }

void TTreeNode::EditText() {
  if (TTreeViewPeer* peer = tree_.NodePeer()) peer->NodeEdit(*this);
}

int TTreeNode::Index() const {
  const auto& siblings = tree_.Siblings(parent_);
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void TTreeNode::Changed() {
  if (TTreeViewPeer* peer = tree_.NodePeer()) peer->NodeChanged(*this);
}

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner, ckTreeView) {
  SetBounds(0, 0, 121, 97);
}

std::vector<std::unique_ptr<TTreeNode>>& TTreeView::Siblings(TTreeNode* parent) {
  return parent ? parent->children_ : roots_;
}

TTreeNode* TTreeView::AddChild(TTreeNode* parent, const std::string& text) {
  return InsertChild(parent, static_cast<int>(Siblings(parent).size()), text);
}

TTreeNode* TTreeView::InsertChild(TTreeNode* parent, int index, const std::string& text) {
  auto& siblings = Siblings(parent);
  if (index < 0 || index > static_cast<int>(siblings.size())) {
    throw Exception(Format("%s.InsertChild: index out of bounds (%d)", Name(), index));
  }
  auto node = std::make_unique<TTreeNode>(*this, parent);
  // Set directly: SetText would report a change of a node the peer has not been told of yet.
  node->text_ = text;
  TTreeNode* added = node.get();
  siblings.insert(siblings.begin() + index, std::move(node));
  if (TTreeViewPeer* peer = NodePeer()) peer->NodeAdded(*added);
  TextsChanged();
  return added;
}

void TTreeView::Delete(TTreeNode* node) {
  if (!node) return;
  // The peer gets a reference, so it is told before the erase frees the node and its children.
  if (TTreeViewPeer* peer = NodePeer()) peer->NodeDeleting(*node);
  // The selection may lie deeper: with C selected below A > B, deleting A must clear it too, or
  // selected_ would dangle. OnChange does not fire.
  if (Contains(node, selected_)) selected_ = nullptr;
  std::erase_if(Siblings(node->parent_),
                [node](const auto& sibling) { return sibling.get() == node; });
  TextsChanged();
}

void TTreeView::Clear() {
  selected_ = nullptr;
  roots_.clear();
  if (update_count_ == 0) Changed(asItems);
}

void TTreeView::EndUpdate() {
  // Updates nest: after two BeginUpdate calls only the second EndUpdate reports. A surplus call
  // changes nothing.
  if (update_count_ > 0 && --update_count_ == 0) Changed(asItems);
}

void TTreeView::SetSelected(TTreeNode* node) {
  if (node == selected_) return;
  std::vector<TTreeNode*> ancestors;
  for (TTreeNode* parent = node ? node->parent_ : nullptr; parent; parent = parent->parent_) {
    ancestors.push_back(parent);
  }
  // The list runs upwards, so it is walked backwards: for C below A > B it holds B, A and expands
  // A, then B. An ancestor whose expansion is refused stays collapsed, yet the node is still
  // selected. UserExpand does not tell the peer, hence Changed here.
  for (auto ancestor = ancestors.rbegin(); ancestor != ancestors.rend(); ++ancestor) {
    if (!(*ancestor)->expanded_ && UserExpand(*ancestor, true)) (*ancestor)->Changed();
  }
  selected_ = node;
  if (update_count_ == 0) Changed(asSelection);
  if (OnChange) OnChange(*this, node);
}

void TTreeView::SetImages(TImageList* images) {
  images_ = images;
  Changed(asImages);
}

void TTreeView::SetStateImages(TImageList* images) {
  state_images_ = images;
  Changed(asImages);
}

void TTreeView::UserSelect(TTreeNode* node) {
  if (node == selected_) return;
  selected_ = node;
  if (OnChange) OnChange(*this, node);
}

void TTreeView::UserMouseDown(TTreeNode* node) {
  if (OnMouseDown) OnMouseDown(*this, node);
}

bool TTreeView::UserDragOver(const std::any& dragged, TTreeNode* node) {
  bool accept = false;
  if (node && OnDragOver) OnDragOver(*this, dragged, node, accept);
  return accept;
}

bool TTreeView::UserDragDrop(const std::any& dragged, TTreeNode* node) {
  // Asks OnDragOver anew at the drop; without a node or that handler the answer is false.
  if (!UserDragOver(dragged, node)) return false;
  if (OnDragDrop) OnDragDrop(*this, dragged, node);
  return true;
}

bool TTreeView::UserExpand(TTreeNode* node, bool expand) {
  if (!node || node->expanded_ == expand) return true;
  bool allow = true;
  const TTreeAllowEvent& ask = expand ? OnExpanding : OnCollapsing;
  if (ask) ask(*this, node, allow);
  if (!allow) return false;
  node->expanded_ = expand;
  const TTreeNodeEvent& done = expand ? OnExpanded : OnCollapsed;
  if (done) done(*this, node);
  return true;
}

bool TTreeView::UserStartEdit(TTreeNode* node) {
  bool allow = !ReadOnly && node;
  if (allow && OnEditing) OnEditing(*this, node, allow);
  return allow;
}

void TTreeView::UserEdited(TTreeNode* node, const std::string& text) {
  if (!node) return;
  std::string accepted = text;
  if (OnEdited) OnEdited(*this, node, accepted);
  node->SetText(accepted);
}

void TTreeView::TextsChanged() {
  if (update_count_ == 0) Changed(asText);
}

TTreeViewPeer* TTreeView::NodePeer() const {
  // A peer that is no TTreeViewPeer gives nullptr too, so callers must test the result.
  return update_count_ == 0 ? dynamic_cast<TTreeViewPeer*>(Peer()) : nullptr;
}

bool TTreeView::Contains(const TTreeNode* ancestor, const TTreeNode* node) const {
  for (; node; node = node->parent_) {
    if (node == ancestor) return true;
  }
  return false;
}

}  // namespace tav
