#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/control_peer.h"
#include "ui/win_control.h"

namespace tav {

class TImageList;
class TTreeView;

// One node of a tree view, owning its children.
class TTreeNode {
 public:
  TTreeNode(TTreeView& tree, TTreeNode* parent) : tree_(tree), parent_(parent) {}

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int index);
  int SelectedIndex() const { return selected_index_; }  // the image while selected
  void SetSelectedIndex(int index);
  int StateIndex() const { return state_index_; }  // from the state images; -1: none
  void SetStateIndex(int index);
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool expanded);  // fires nothing
  // Whether the node shows an expand button: with children, or when marked so before its
  // children are added (OnExpanding adds them).
  bool HasChildren() const { return has_children_ || !children_.empty(); }
  void SetHasChildren(bool value);
  bool Selected() const;
  void EditText();  // starts editing the text in place

  TTreeNode* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(children_.size()); }
  TTreeNode* Item(int index) const { return children_.at(index).get(); }
  void DeleteChildren();
  int Index() const;  // among its siblings
  int Level() const { return parent_ ? parent_->Level() + 1 : 0; }
  TTreeView& TreeView() const { return tree_; }

  void* Data = nullptr;

 private:
  friend class TTreeView;
  void Changed();

  TTreeView& tree_;
  TTreeNode* parent_;
  std::vector<std::unique_ptr<TTreeNode>> children_;
  std::string text_;
  int image_index_ = -1;
  int selected_index_ = -1;
  int state_index_ = -1;
  bool expanded_ = false;
  bool has_children_ = false;
};

// What a tree view's peer adds to follow single nodes, so that a change does not rebuild the
// whole tree.
class TTreeViewPeer {
 public:
  virtual ~TTreeViewPeer() = default;
  virtual void NodeAdded(const TTreeNode& node) = 0;
  virtual void NodeDeleting(const TTreeNode& node) = 0;
  virtual void NodeChanged(const TTreeNode& node) = 0;  // text, images, expanded
  virtual void NodeEdit(const TTreeNode& node) = 0;
};

using TTreeNodeEvent = std::function<void(TComponent& sender, TTreeNode* node)>;
using TTreeAllowEvent = std::function<void(TComponent& sender, TTreeNode* node, bool& allow)>;
using TTreeEditedEvent =
    std::function<void(TComponent& sender, TTreeNode* node, std::string& text)>;
// What the user drags from another control: the object its source offers, whatever its type.
using TTreeDragOverEvent =
    std::function<void(TComponent& sender, const std::any& dragged, TTreeNode* node, bool& accept)>;
using TTreeDragDropEvent =
    std::function<void(TComponent& sender, const std::any& dragged, TTreeNode* node)>;

// A tree of nodes with images and state images. Selecting a node, in code or by the user,
// fires OnChange; selecting one in code first expands its collapsed ancestors from the top, each
// as the user would. The user expanding or collapsing a node asks OnExpanding or OnCollapsing
// and, when allowed, fires OnExpanded or OnCollapsed; the user's in-place edit passes through
// OnEdited. The user pressing a mouse button on a node fires OnMouseDown before the press selects
// it. Something dragged over a node is asked for by OnDragOver and, dropped where it was accepted,
// handed to OnDragDrop. Shown, it is never narrower than its nodes need (up to
// kMaxFitColumnWidth), expanded or not, so that its pane widens as they come and change.
class TTreeView : public TWinControl {
 public:
  explicit TTreeView(TComponent* owner);

  int Count() const { return static_cast<int>(roots_.size()); }  // top-level nodes
  TTreeNode* Item(int index) const { return roots_.at(index).get(); }
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text);  // nullptr: a top-level node
  TTreeNode* InsertChild(TTreeNode* parent, int index, const std::string& text);
  void Delete(TTreeNode* node);
  void Clear();
  void BeginUpdate() { ++update_count_; }
  void EndUpdate();  // the outermost shows the whole tree anew

  TTreeNode* Selected() const { return selected_; }
  void SetSelected(TTreeNode* node);
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);
  TImageList* StateImages() const { return state_images_; }
  void SetStateImages(TImageList* images);

  bool ReadOnly = false;  // before showing; true: no editing in place
  TTreeNodeEvent OnChange;
  TTreeAllowEvent OnExpanding;
  TTreeAllowEvent OnCollapsing;
  TTreeNodeEvent OnExpanded;
  TTreeNodeEvent OnCollapsed;
  TTreeAllowEvent OnEditing;
  TTreeEditedEvent OnEdited;
  TTreeNodeEvent OnMouseDown;  // nullptr: the press was beside the nodes
  TTreeDragOverEvent OnDragOver;  // accept starts false
  TTreeDragDropEvent OnDragDrop;

  // User actions; false when the program refused.
  void UserSelect(TTreeNode* node);
  bool UserExpand(TTreeNode* node, bool expand);
  bool UserStartEdit(TTreeNode* node);
  void UserEdited(TTreeNode* node, const std::string& text);
  void UserMouseDown(TTreeNode* node);
  bool UserDragOver(const std::any& dragged, TTreeNode* node);  // true: a drop there is taken
  bool UserDragDrop(const std::any& dragged, TTreeNode* node);  // only where a drop is taken
  // The back end's rows' area changed its width (its scroll bar came or went): the tree fits its
  // nodes anew.
  void RowsResized() { TextsChanged(); }

 private:
  friend class TTreeNode;
  std::vector<std::unique_ptr<TTreeNode>>& Siblings(TTreeNode* parent);
  TTreeViewPeer* NodePeer() const;  // nullptr while updating or without a back end
  void TextsChanged();  // a node came, went or was renamed: the tree fits its nodes anew
  bool Contains(const TTreeNode* ancestor, const TTreeNode* node) const;

  std::vector<std::unique_ptr<TTreeNode>> roots_;
  TTreeNode* selected_ = nullptr;
  TImageList* images_ = nullptr;
  TImageList* state_images_ = nullptr;
  int update_count_ = 0;
};

}  // namespace tav
