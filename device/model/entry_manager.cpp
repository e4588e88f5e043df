/*
 * Shows a model in a tree view through entries: a node's Data points to its entry, and the entry
 * refers to its model item. Entries are made on first demand and kept per item, while child nodes
 * are built when a branch is opened or a path leads through it. Update refreshes the nodes from
 * the root down, frees the entries of released items, reports the change and selects again what
 * was selected before; this order keeps nodes and selection from pointing to freed entries.
 */
#include "device/model/entry_manager.h"

#include <algorithm>

#include "device/model/entry_item.h"
#include "device/model/model_manager.h"
#include "runtime/exception.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/lists/tree_view.h"

namespace tav {

namespace {
constexpr const char* kRootSeparator = ":\\\\";  // a colon and two backslashes
}

TEntryManager::TEntryManager(TModelManager& model, TTreeView& tree_view)
    : model_(model), tree_view_(tree_view) {
  tree_view_.SetImages(model_.Images());
  tree_view_.OnChange = [this](TComponent&, TTreeNode*) { TreeChange(); };
  tree_view_.OnExpanding = [this](TComponent&, TTreeNode* node, bool& allow) {
    TreeExpanding(*node, allow);
  };
  tree_view_.OnCollapsing = [this](TComponent&, TTreeNode* node, bool& allow) {
    // The root stays open; Update relies on that when it marks the root entry as expanded.
    allow = &EntryOfNode(*node) != root_entry_;
  };
  tree_view_.OnExpanded = [](TComponent&, TTreeNode* node) { EntryOfNode(*node).expanded_ = true; };
  tree_view_.OnCollapsed = [](TComponent&, TTreeNode* node) {
    EntryOfNode(*node).expanded_ = false;
  };
  tree_view_.OnEditing = [](TComponent&, TTreeNode* node, bool& allow) {
    allow = EntryOfNode(*node).Item().HasState(msEditable);
  };
  tree_view_.OnEdited = [this](TComponent&, TTreeNode* node, std::string& text) {
    TreeEdited(*node, text);
  };
  tree_view_.Clear();
  TModelItem& root = model_.Root();
  TTreeNode* node = tree_view_.AddChild(nullptr, root.Caption());
  root_entry_ = &EntryOf(root);
  node->Data = root_entry_;
  SetupNode(*node, true);
  // Registered last, because Update needs the root entry and its node.
  model_.AddEntryManager(*this);
}

TEntryManager::~TEntryManager() {
  model_.RemoveEntryManager(*this);
  // The handlers hold this manager's address, but the tree view is not owned here and may live on,
  // so they are taken out.
  tree_view_.OnChange = nullptr;
  tree_view_.OnExpanding = nullptr;
  tree_view_.OnCollapsing = nullptr;
  tree_view_.OnExpanded = nullptr;
  tree_view_.OnCollapsed = nullptr;
  tree_view_.OnEditing = nullptr;
  tree_view_.OnEdited = nullptr;
}

TEntryItem& TEntryManager::EntryOfNode(const TTreeNode& node) {
  // Valid only for a node whose Data has been set; a new node gets its entry before anything else
  // is done with it.
  return *static_cast<TEntryItem*>(node.Data);
}

TEntryItem& TEntryManager::EntryOf(TModelItem& item) {
  if (const auto found = entry_of_item_.find(&item); found != entry_of_item_.end()) {
    return *found->second;
  }
  // Entries are held by pointer, so their addresses in the map and in the nodes stay valid when
  // the vector grows.
  entries_.push_back(item.CreateEntry(*this));
  TEntryItem& entry = *entries_.back();
  entry_of_item_[&item] = &entry;
  return entry;
}

void TEntryManager::Update() {
  if (tree_view_.Count() == 0) return;  // the tree view was cleared by someone else
  std::vector<TEntryItem*> selection;   // from the root down to the selected node
  for (TTreeNode* node = tree_view_.Selected(); node; node = node->Parent()) {
    // Entries are noted instead of nodes, because the update may delete and rebuild the nodes
    // while the entries remain.
    selection.insert(selection.begin(), &EntryOfNode(*node));
  }
  root_entry_->Update(*tree_view_.Item(0));
  root_entry_->expanded_ = true;
  // No node shows a released item any more. Freed before the handler runs, which may fail and
  // must not leave an entry of an item that the refresh then frees.
  FreeReleasedEntries(selection);
  if (OnChange) OnChange(*this);
  RestoreSelection(selection);
}

void TEntryManager::FreeReleasedEntries(std::vector<TEntryItem*>& selection) {
  const auto released = [](const TEntryItem* entry) { return entry->Item().HasState(msReleased); };
  // Cuts the path at the first released entry: of root, A, B and C with B released, root and A
  // remain, and A is selected later. This must precede the erasing below, since the test reads the
  // entries.
  selection.erase(std::find_if(selection.begin(), selection.end(), released), selection.end());
  std::erase_if(entries_, [&](const std::unique_ptr<TEntryItem>& entry) {
    if (!released(entry.get())) return false;
    // The map is keyed by the item's address. A leftover would point to a freed entry, and a later
    // item at the same address would find it.
    entry_of_item_.erase(&entry->Item());
    return true;
  });
}

void TEntryManager::RestoreSelection(const std::vector<TEntryItem*>& selection) {
  if (selection.empty() || tree_view_.Item(0)->Data != selection.front()) return;
  TTreeNode* node = tree_view_.Item(0);
  for (size_t level = 1; level < selection.size(); ++level) {
    TTreeNode* next = nullptr;
    for (int i = 0; i < node->Count() && !next; ++i) {
      if (node->Item(i)->Data == selection[level]) next = node->Item(i);
    }
    // A level without a node, such as an item no longer visible, ends the walk, and the node above
    // it is selected.
    if (!next) break;
    node = next;
  }
  // Only the deepest one: selecting each level would show each ancestor's view in turn.
  if (tree_view_.Selected() != node) tree_view_.SetSelected(node);
}

std::string TEntryManager::GetSelectedPath() const {
  const TTreeNode* node = tree_view_.Selected();
  if (!node) return "";
  // The path is put together from the selected node upwards: B below A below the root "Drive"
  // gives "B", then "A\B", and finally "Drive:\\A\B". The root alone gives its text and the
  // separator.
  std::string below_root;
  for (; node->Parent(); node = node->Parent()) {
    below_root = below_root.empty() ? node->Text() : node->Text() + '\\' + below_root;
  }
  return node->Text() + kRootSeparator + below_root;
}

void TEntryManager::SelectParent() {
  const TTreeNode* node = tree_view_.Selected();
  if (node && node->Parent()) tree_view_.SetSelected(node->Parent());
}

void TEntryManager::SelectPath(const std::string& path) {
  if (tree_view_.Count() == 0) return;
  TTreeNode* node = tree_view_.Item(0);
  std::string rest = path;
  // A path with the separator must begin with exactly the root's text. One without it also starts
  // at the root, so "A\B" and "Drive:\\A\B" lead to the same node, but only the second form
  // selects the root first.
  if (const size_t separator = path.find(kRootSeparator); separator != std::string::npos) {
    if (path.compare(0, separator, node->Text()) != 0) {
      throw Exception("internal error: tree name error");
    }
    tree_view_.SetSelected(node);
    rest = path.substr(separator + std::char_traits<char>::length(kRootSeparator));
  }
  while (!rest.empty()) {
    const size_t end = rest.find('\\');
    const std::string name = rest.substr(0, end);
    // After the last name the rest is empty and the loop ends; a single backslash at the end of
    // the path adds no step.
    rest = end == std::string::npos ? "" : rest.substr(end + 1);
    TTreeNode* next = nullptr;
    if (name == "..") {
      next = node->Parent();
    } else {
      // The path may lead through branches never opened, whose nodes do not exist yet.
      BuildChildNodes(*node);
      for (int i = 0; i < node->Count() && !next; ++i) {
        if (node->Item(i)->Text() == name) next = node->Item(i);
      }
    }
    // An unknown name, or ".." at the root, ends the walk without an error; the last node reached
    // stays selected.
    if (!next) break;
    node = next;
    tree_view_.SetSelected(node);
  }
}

void TEntryManager::SetupNode(TTreeNode& node, bool full) {
  const TEntryItem& entry = EntryOfNode(node);
  const TModelItem& item = entry.Item();
  if (item.HasState(msReleased)) {
    throw Exception("TEntryManager.SetupNode: internal error - node released");
  }
  // A new node is set up in full; an existing one only in the parts that the item's change flags
  // name.
  if (full || (item.ChangeFlags() & mcCaption)) {
    node.SetText(item.Caption());
    node.SetImageIndex(item.ImageIndex());
    node.SetSelectedIndex(item.ImageIndex());
  }
  // Marks the node as expandable while its child nodes may still be missing; TreeExpanding builds
  // them when needed.
  if (full || (item.ChangeFlags() & mcChildren)) node.SetHasChildren(item.GetChildCount() > 0);
  if (entry.IsExpanded()) node.SetExpanded(true);
}

void TEntryManager::BuildChildNodes(TTreeNode& node) {
  TEntryItem& entry = EntryOfNode(node);
  if (node.Count() == 0 && entry.Item().GetChildCount() > 0) entry.AddChildNodes(node);
}

void TEntryManager::TreeChange() {
  // Selection changes during a model update are not passed on; Update calls the handler itself
  // once the nodes are right.
  if (!model_.Updating() && OnChange) OnChange(*this);
}

void TEntryManager::TreeExpanding(TTreeNode& node, bool& allow) {
  // With child nodes already there, or no children in the model, there is nothing to build and
  // allow keeps its value.
  if (node.Count() > 0 || EntryOfNode(node).Item().GetChildCount() == 0) return;
  // Mid-update the items may not match the nodes yet: the refresh builds them.
  if (model_.Updating() || model_.Refreshing()) {
    allow = false;
    return;
  }
  BuildChildNodes(node);
}

void TEntryManager::TreeEdited(TTreeNode& node, std::string& text) {
  ShowMessage("end of editing");
  // The model keeps its caption: the node shows it again rather than a name nobody has.
  text = EntryOfNode(node).Item().Caption();
}

}  // namespace tav
