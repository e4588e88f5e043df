/*
 * Keeps the marks of a check tree consistent, using only the nodes' state image indexes.
 * SetCheckMark carries a mark down the subtree and then settles the ancestors; ChooseOption
 * switches one option among its siblings and checks the ancestors.
 */
#include "device/config/check_tree.h"

#include <vector>

#include "ui/lists/tree_view.h"

namespace tav {

namespace {

bool IsOption(const TTreeNode& node) {
  return node.StateIndex() == ckChosen || node.StateIndex() == ckNotChosen;
}

void CheckAncestors(TTreeNode& node) {
  for (TTreeNode* parent = node.Parent(); parent; parent = parent->Parent()) {
    parent->SetStateIndex(ckChecked);
  }
}

}  // namespace

void SetCheckMark(TTreeNode& node, bool checked) {
  std::vector<TTreeNode*> pending{&node};
  while (!pending.empty()) {
    TTreeNode& next = *pending.back();
    pending.pop_back();
    if (IsOption(next)) {
      // An option counts as first when it is child 0 of its parent or a root.
      const bool first = !next.Parent() || next.Parent()->Item(0) == &next;
      next.SetStateIndex(checked && first ? ckChosen : ckNotChosen);
    } else if (next.StateIndex() != ckNone) {
      next.SetStateIndex(checked ? ckChecked : ckUnchecked);
    }
    for (int i = 0; i < next.Count(); ++i) pending.push_back(next.Item(i));
  }
  if (checked) {
    CheckAncestors(node);
    return;
  }
  for (TTreeNode* parent = node.Parent(); parent; parent = parent->Parent()) {
    for (int i = 0; i < parent->Count(); ++i) {
      // A checked child keeps this parent checked, so nothing changes for the ancestors above and
      // the walk can end.
      if (parent->Item(i)->StateIndex() == ckChecked) return;
    }
    parent->SetStateIndex(ckUnchecked);
  }
}

void ChooseOption(TTreeNode& node) {
  if (TTreeNode* parent = node.Parent()) {
    for (int i = 0; i < parent->Count(); ++i) {
      if (IsOption(*parent->Item(i))) parent->Item(i)->SetStateIndex(ckNotChosen);
    }
  }
  node.SetStateIndex(ckChosen);
  CheckAncestors(node);
}

}  // namespace tav
