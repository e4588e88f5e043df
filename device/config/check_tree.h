#pragma once

namespace tav {

class TTreeNode;

// The marks of a check tree's nodes, as their state image indexes.
enum TCheckMark : int {
  ckNone = 0,  // cannot be chosen
  ckChecked = 1,
  ckUnchecked = 2,
  ckChosen = 3,  // an option of a group, of which one is chosen
  ckNotChosen = 4,
};

// Checks or unchecks the box of node and of its descendants; nodes without a mark keep none.
// Checking checks every ancestor; unchecking unchecks each ancestor left without a checked child.
// Option descendants are no longer chosen when unchecking; when checking, the first option of
// each group is chosen.
void SetCheckMark(TTreeNode& node, bool checked);

// Chooses the option node: its sibling options are no longer chosen and its ancestors checked.
void ChooseOption(TTreeNode& node);

}  // namespace tav
