/*
 * Checks how TEntryManager shows a model's items in a tree view and keeps nodes, selection and
 * paths in step with the model. Nodes are built only when a branch is expanded or a path leads
 * through it, and each node's Data points to its entry. Changes to the model are gathered between
 * BeginUpdate and EndUpdate and reach the tree in a refresh that RunReady carries out. Until then
 * the view keeps its old nodes, while OnRemove already reports items that leave. The fixture logs
 * the selected path at every OnChange, so tests can follow the selection as it moves.
 */
#include "device/model/entry_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/model/entry_item.h"
#include "runtime/exception.h"
#include "tests/device/model_fixture.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

// The captions of a node's child nodes.
std::vector<std::string> ChildTexts(const TTreeNode& node) {
  // Lists only the nodes already built and expands nothing, so a branch never opened gives an
  // empty result.
  std::vector<std::string> texts;
  for (int i = 0; i < node.Count(); ++i) texts.push_back(node.Item(i)->Text());
  return texts;
}

// The project tree shown in a tree view whose root node was never expanded.
class EntryManagerTest : public testing::Test, public test::ProjectFixture {
 protected:
  EntryManagerTest() {
    application_.SetDialogs(&dialogs_);
    entries_.OnChange = [this](TEntryManager&) { changes_.push_back(entries_.GetSelectedPath()); };
  }
  // Checks the scripted dialogs after every test, so a test that expects a message needs no check
  // of its own.
  ~EntryManagerTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  TTreeNode& Root() const { return *tree_view_.Item(0); }
  // Changes made in one bracket, refreshed.
  void Change(const std::function<void()>& changes) {
    // The bracket makes several changes arrive as one refresh, and without RunReady the tree would
    // still show the old state.
    model_.BeginUpdate();
    changes();
    model_.EndUpdate();
    RunReady();
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TTreeView tree_view_{nullptr};
  // Holds on to the tree view, so it has to be declared after it: members are built in this order
  // and destroyed in reverse.
  TEntryManager entries_{model_, tree_view_};
  std::vector<std::string> changes_;
};

TEST_F(EntryManagerTest, SelectingAPathBuildsTheNodesOfItsLevelsOnly) {
  ASSERT_EQ(tree_view_.Count(), 1);
  EXPECT_EQ(Root().Text(), "Project");
  // The root reports children so that it can be expanded, although none of their nodes exist yet.
  EXPECT_TRUE(Root().HasChildren());
  EXPECT_EQ(Root().Count(), 0);

  // In the program the path reads Project:\\BOX1\Parameters\Motor: the tree's name, a colon and
  // two backslashes, then the captions.
  entries_.SelectPath("Project:\\\\BOX1\\Parameters\\Motor");
  EXPECT_EQ(entries_.GetSelectedPath(), "Project:\\\\BOX1\\Parameters\\Motor");
  EXPECT_EQ(ChildTexts(Root()), std::vector<std::string>{"BOX1"});
  TTreeNode& box = *Root().Item(0);
  EXPECT_EQ(ChildTexts(box), (std::vector<std::string>{"Parameters", "Variables"}));
  EXPECT_EQ(ChildTexts(*box.Item(0)), (std::vector<std::string>{"Motor", "Encoder"}));
  EXPECT_EQ(box.Item(1)->Count(), 0);  // never expanded
  // Project, BOX1, Parameters, Variables, Motor and Encoder: entries exist only for the levels
  // that were built.
  EXPECT_EQ(entries_.GetEntryCount(), 6);
  // Each level was selected on the way, and its collapsed ancestors expanded.
  EXPECT_EQ(changes_, (std::vector<std::string>{"Project:\\\\", "Project:\\\\BOX1",
                                                "Project:\\\\BOX1\\Parameters",
                                                "Project:\\\\BOX1\\Parameters\\Motor"}));
  EXPECT_TRUE(static_cast<TEntryItem*>(box.Data)->IsExpanded());
}

TEST_F(EntryManagerTest, APathEndsAtTheDeepestNodeItNames) {
  // ".." goes up one level but not above the root. Curves names no child of BOX1, so the path ends
  // there and the Motor behind it is not looked for.
  const struct {
    std::string path;
    std::string selected;
  } cases[] = {
      {"Project:\\\\", "Project:\\\\"},
      {"Project:\\\\BOX1\\Parameters\\Motor\\..", "Project:\\\\BOX1\\Parameters"},
      {"Project:\\\\BOX1\\Curves\\Motor", "Project:\\\\BOX1"},
      {"Project:\\\\..", "Project:\\\\"},
      {"BOX1\\Variables", "Project:\\\\BOX1\\Variables"},  // below the root without its name
      {"", "Project:\\\\BOX1\\Parameters\\Encoder"},       // changes nothing
  };
  for (const auto& c : cases) {
    // Each case starts from Encoder, which tells a path that changes nothing from one that selects
    // the root.
    entries_.SelectPath("Project:\\\\BOX1\\Parameters\\Encoder");
    entries_.SelectPath(c.path);
    EXPECT_EQ(entries_.GetSelectedPath(), c.selected) << c.path;
  }
  try {
    // A wrong tree name is an error, unlike an unknown caption, and leaves the selection where the
    // last case put it.
    entries_.SelectPath("Box:\\\\BOX1");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "internal error: tree name error");
  }
  EXPECT_EQ(entries_.GetSelectedPath(), "Project:\\\\BOX1\\Parameters\\Encoder");
  entries_.SelectParent();
  EXPECT_EQ(entries_.GetSelectedPath(), "Project:\\\\BOX1\\Parameters");
}

TEST_F(EntryManagerTest, OnlyVisibleItemsWithinTheAccessMaskGetNodes) {
  // The first two cases share access 0x40 and differ only in their level mask: 4 hides the item,
  // 0x44 shows it, so bit 0x40 of the level decides. Access 0x00 hides an item at any rate here,
  // and an invisible one stays hidden despite the default access mask.
  const struct {
    const char* caption;
    uint8_t access;
    uint8_t level;
    bool visible;
    bool shown;
  } cases[] = {
      {"guest", 0x40, 4, true, false},
      {"guest level", 0x40, 0x44, true, true},
      {"user", 0x01, 4, true, true},
      {"nobody", 0x00, 4, true, false},
      {"invisible", DefaultAccessMask, 4, false, false},
  };
  std::vector<std::string> shown;
  for (const auto& c : cases) {
    TModelItem& item = AddItem(variables_, c.caption);
    item.SetAccess(0, c.access);
    item.SetLevelMask(c.level);
    item.SetVisible(c.visible);
    if (c.shown) shown.push_back(c.caption);
  }
  RunReady();
  // Selecting an item below Variables makes the manager build that branch, whose nodes are then
  // compared in model order.
  entries_.SelectPath("Project:\\\\BOX1\\Variables\\guest level");
  EXPECT_EQ(ChildTexts(*Root().Item(0)->Item(1)), shown);
}

TEST_F(EntryManagerTest, RemovingTheSelectedItemSelectsItsNearestShownAncestor) {
  entries_.SelectPath("Project:\\\\BOX1\\Parameters\\Motor");
  changes_.clear();
  Change([&] {
    // Taken out first and then released, in contrast to the encoder below, whose release has to
    // remove it as well.
    parameters_.RemoveChild(motor_);
    motor_.Release();
  });
  EXPECT_EQ(entries_.GetSelectedPath(), "Project:\\\\BOX1\\Parameters");
  EXPECT_EQ(ChildTexts(*Root().Item(0)->Item(0)), std::vector<std::string>{"Encoder"});
  EXPECT_EQ(changes_.back(), "Project:\\\\BOX1\\Parameters");
  // Six entries existed with Motor selected, so five remain.
  EXPECT_EQ(entries_.GetEntryCount(), 5);  // the released item's entry is freed

  entries_.SelectPath("Project:\\\\BOX1\\Parameters\\Encoder");
  Change([&] { encoder_.Release(); });  // still in the tree: release takes it out
  EXPECT_EQ(entries_.GetSelectedPath(), "Project:\\\\BOX1\\Parameters");
  EXPECT_EQ(Root().Item(0)->Item(0)->Count(), 0);
  // With its last child gone the branch no longer offers to expand.
  EXPECT_FALSE(Root().Item(0)->Item(0)->HasChildren());
}

TEST_F(EntryManagerTest, ACaptionChangeKeepsTheNodesAndTheSelection) {
  entries_.SelectPath("Project:\\\\BOX1\\Parameters\\Motor");
  // The node pointers are kept to prove that the refresh updates the nodes in place; rebuilt nodes
  // would lose the selection and the expanded state.
  TTreeNode* selected = tree_view_.Selected();
  TTreeNode* box = Root().Item(0);
  changes_.clear();
  Change([&] {
    box_.SetCaption("BOX2");
    box_.SetImageIndex(5);
  });
  EXPECT_EQ(tree_view_.Selected(), selected);
  EXPECT_EQ(Root().Item(0), box);
  EXPECT_EQ(box->Text(), "BOX2");
  EXPECT_EQ(box->ImageIndex(), 5);
  EXPECT_EQ(box->SelectedIndex(), 5);
  EXPECT_EQ(entries_.GetSelectedPath(), "Project:\\\\BOX2\\Parameters\\Motor");
  // OnChange comes although the same node stays selected, because its path now contains BOX2. The
  // two changes in one bracket cause a single call.
  EXPECT_EQ(changes_, std::vector<std::string>{"Project:\\\\BOX2\\Parameters\\Motor"});
}

TEST_F(EntryManagerTest, ExpandedBranchesAreRebuiltWhenTheirChildrenChange) {
  // UserExpand returns whether the view let the user expand (true) or collapse (false) the node.
  ASSERT_TRUE(tree_view_.UserExpand(&Root(), true));
  EXPECT_FALSE(tree_view_.UserExpand(&Root(), false));  // the root cannot collapse
  TTreeNode& box = *Root().Item(0);
  auto& box_entry = *static_cast<TEntryItem*>(box.Data);
  ASSERT_TRUE(tree_view_.UserExpand(&box, true));
  EXPECT_TRUE(box_entry.IsExpanded());
  EXPECT_TRUE(tree_view_.UserExpand(&box, false));
  EXPECT_FALSE(box_entry.IsExpanded());
  tree_view_.UserExpand(&box, true);

  // BOX1 is expanded at this point, so the new child gets its node in the refresh itself.
  Change([&] { AddItem(box_, "Curves"); });
  EXPECT_EQ(ChildTexts(box), (std::vector<std::string>{"Parameters", "Variables", "Curves"}));
  EXPECT_TRUE(box.Expanded());

  TTreeNode& parameters = *box.Item(0);
  // Expanding and collapsing leaves Parameters with built nodes but closed, the state in which a
  // change discards them.
  tree_view_.UserExpand(&parameters, true);
  tree_view_.UserExpand(&parameters, false);
  Change([&] { encoder_.Hide(); });  // a collapsed branch is built again when it expands
  EXPECT_EQ(parameters.Count(), 0);
  // Motor is still shown, so the branch can be expanded again even though it has no nodes at the
  // moment.
  EXPECT_TRUE(parameters.HasChildren());
}

TEST_F(EntryManagerTest, NodesWithoutChildNodesDoNotExpandWhileTheModelChanges) {
  model_.BeginUpdate();
  // Building child nodes now would read a model that is only half changed, so the expansion is
  // refused. It stays refused after EndUpdate, because the refresh is still waiting to run.
  EXPECT_FALSE(tree_view_.UserExpand(&Root(), true));
  model_.EndUpdate();
  EXPECT_FALSE(tree_view_.UserExpand(&Root(), true));  // until the refresh begins
  RunReady();
  EXPECT_TRUE(tree_view_.UserExpand(&Root(), true));
  EXPECT_EQ(ChildTexts(Root()), std::vector<std::string>{"BOX1"});
}

TEST_F(EntryManagerTest, OnlyEditableItemsAreRenamedAndTheNodeKeepsTheItemsCaption) {
  entries_.SelectPath("Project:\\\\BOX1");
  TTreeNode& box = *Root().Item(0);
  EXPECT_FALSE(tree_view_.UserStartEdit(&box));
  box_.SetState(msEditable, true);
  ASSERT_TRUE(tree_view_.UserStartEdit(&box));
  // Set before the edit ends, because the message comes up during UserEdited and is answered
  // there.
  dialogs_.ExpectMessage("end of editing", mrOk);
  tree_view_.UserEdited(&box, "BOX9");
  // The typed BOX9 is not taken over; the node's text follows the item's caption.
  EXPECT_EQ(box.Text(), "BOX1");
}

// An item's data object may go as soon as the item has left the tree, long before the refresh:
// whoever shows the item or one below it hears of it at once, whether the item was taken out or
// released.
TEST_F(EntryManagerTest, AnItemLeavingTheTreeIsHeardOfAtOnceWithTheBranchBelowIt) {
  entries_.SelectPath("Project:\\\\BOX1\\Parameters\\Motor");
  std::vector<std::string> removed;
  std::vector<bool> motor_in_tree;
  entries_.OnRemove = [&](TModelItem& item) {
    removed.push_back(item.Caption());
    // Asked inside the handler, so it records whether the whole branch has left by the time of the
    // call.
    motor_in_tree.push_back(motor_.InTree());
  };
  box_.RemoveChild(variables_);
  box_.RemoveChild(parameters_);
  // BOX1 is the only child of the root; it is released while still in the tree.
  model_.Root().GetChild(0).Release();
  // Only the top item of a leaving branch is reported: Motor and Encoder go with Parameters
  // without calls of their own, so a handler has to look for its item below the one it gets.
  EXPECT_EQ(removed, (std::vector<std::string>{"Variables", "Parameters", "BOX1"}));
  // Motor is still in the tree when Variables goes, but already out when the call for Parameters
  // arrives: the handler runs after the item has left.
  EXPECT_EQ(motor_in_tree, (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(model_.Root().InTree());
  // The tree shows the items until the refresh.
  EXPECT_EQ(entries_.GetSelectedPath(), "Project:\\\\BOX1\\Parameters\\Motor");

  // An item may leave in its data object's destructor: what the handler raises stays here.
  entries_.OnRemove = [](TModelItem&) { throw Exception("handler failed"); };
  EXPECT_NO_THROW(parameters_.RemoveChild(encoder_));
  RunReady();
  // With BOX1 gone the root is the nearest ancestor left to select.
  EXPECT_EQ(entries_.GetSelectedPath(), "Project:\\\\");
}

TEST_F(EntryManagerTest, AFailingChangeHandlerLeavesNoEntryOfAFreedItem) {
  entries_.SelectPath("Project:\\\\BOX1\\Variables");
  entries_.OnChange = [](TEntryManager&) { throw Exception("handler failed"); };
  // The refresh moves the selection off the released item and so calls the failing handler in the
  // middle of its work.
  Change([&] { variables_.Release(); });
  // Project, BOX1 and Parameters remain; an entry kept for Variables would point to a freed item.
  EXPECT_EQ(entries_.GetEntryCount(), 3);
  entries_.OnChange = nullptr;
  // A second refresh shows that the manager still works after the exception.
  Change([&] { box_.SetCaption("BOX2"); });
  EXPECT_EQ(ChildTexts(*Root().Item(0)), std::vector<std::string>{"Parameters"});
}

}  // namespace
}  // namespace tav
