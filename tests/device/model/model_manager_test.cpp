/*
 * Pins down when a model refreshes and what a refresh leaves behind. Closing the outermost bracket
 * makes a refresh due, and a later scheduler round carries it out: it tells the entry manager and
 * the model's OnChange, clears the change flags and purges released items. The fixture counts both
 * notifications, and the tests step the scheduler by hand to tell the rounds apart.
 */
#include "device/model/model_manager.h"

#include <gtest/gtest.h>

#include "device/model/entry_manager.h"
#include "device/model/model_item.h"
#include "runtime/exception.h"
#include "tests/device/model_fixture.h"
#include "tests/support/debug_capture.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

class ModelManagerTest : public testing::Test, public test::ModelFixture {
 protected:
  // Runs after ModelFixture has stepped through the refresh for the root's caption, so that one is
  // not counted.
  ModelManagerTest() {
    model_.OnChange = [this](TModelManager&) { ++refreshes_; };
    presentation_.OnChange = [this](TEntryManager&) { ++presentation_changes_; };
  }

  TTreeView tree_view_{nullptr};
  // Declared after the tree view it refers to, and so destroyed before it; the model in the base
  // class outlives both.
  TEntryManager presentation_{model_, tree_view_};
  int refreshes_ = 0;
  int presentation_changes_ = 0;
};

TEST_F(ModelManagerTest, ChangesInOneBracketRefreshOnceInTheRoundAfterTheOutermostEnd) {
  TModelItem& item = AddItem(model_.Root(), "BOX1");
  RunReady();
  // Drops the counts that adding BOX1 caused.
  refreshes_ = presentation_changes_ = 0;

  model_.BeginUpdate();
  model_.BeginUpdate();
  for (int i = 0; i < 10; ++i) item.SetCaption("BOX" + std::to_string(i));
  model_.EndUpdate();
  // Zero steps means that no task was even ready while the bracket depth was still 1.
  EXPECT_EQ(RunReady(), 0);  // the outer bracket is still open
  EXPECT_TRUE(model_.Updating());

  model_.EndUpdate();
  main_.Scheduler().RunStep();  // the round that sees the end leaves room for other tasks
  EXPECT_EQ(refreshes_, 0);
  main_.Scheduler().RunStep();
  EXPECT_EQ(refreshes_, 1);
  EXPECT_EQ(presentation_changes_, 1);
  EXPECT_FALSE(model_.Updating());
  EXPECT_EQ(item.ChangeFlags(), 0);
  EXPECT_EQ(RunReady(), 0);
}

TEST_F(ModelManagerTest, ARefreshWaitsForABracketOpenedBeforeItsRound) {
  TModelItem& item = AddItem(model_.Root(), "BOX1");
  // This round sees the end of AddItem's bracket; the refresh would come in the next one.
  main_.Scheduler().RunStep();
  model_.BeginUpdate();
  // The refresh round finds a bracket open and puts the work off, keeping the flags for later.
  main_.Scheduler().RunStep();
  EXPECT_EQ(refreshes_, 0);
  EXPECT_EQ(item.ChangeFlags(), mcInserted | mcCaption);
  item.SetCaption("BOX2");
  model_.EndUpdate();
  // One step sees the end of the bracket and one refreshes, which covers the insertion and both
  // captions together.
  EXPECT_EQ(RunReady(), 2);
  EXPECT_EQ(refreshes_, 1);
  EXPECT_EQ(item.ChangeFlags(), 0);
}

TEST_F(ModelManagerTest, BeginUpdateInsideARefreshRaises) {
  std::string error;
  presentation_.OnChange = [&](TEntryManager&) {
    // Caught inside the handler, so the text can be compared here and the refresh itself goes on
    // undisturbed.
    try {
      model_.BeginUpdate();
    } catch (const Exception& e) {
      error = e.Message();
    }
  };
  AddItem(model_.Root(), "BOX1");
  RunReady();
  EXPECT_EQ(error, "TModelManager.BeginUpdate: internal error");
}

TEST_F(ModelManagerTest, ARefreshWhosePresentationFailsStillEndsAndIsLogged) {
  test::DebugCapture capture;
  presentation_.OnChange = [](TEntryManager&) { throw Exception("presentation failed"); };
  TModelItem& item = AddItem(model_.Root(), "BOX1");
  TModelItem& released = AddItem(item, "Curves");
  model_.BeginUpdate();
  released.Release();
  model_.EndUpdate();
  // Still counts the released item, which the coming refresh purges.
  const int items = model_.GetItemCount();
  RunReady();

  EXPECT_EQ(refreshes_, 1);
  EXPECT_FALSE(model_.Refreshing());
  EXPECT_EQ(item.ChangeFlags(), 0);
  EXPECT_EQ(model_.GetItemCount(), items - 1);  // purged
  // A refresh left marked as running would make this raise, as it does inside a refresh.
  EXPECT_NO_THROW(model_.BeginUpdate());
  model_.EndUpdate();
  ASSERT_FALSE(capture.Lines().empty());
  EXPECT_EQ(capture.Lines().front(), "[0002] ***ERROR: TModelManager.Refresh: presentation failed");
}

TEST_F(ModelManagerTest, ItemsAreListedInCreationOrderUntilTheRefreshAfterTheirRelease) {
  TModelItem& box = AddItem(model_.Root(), "BOX1");
  TModelItem& variables = AddItem(box, "Variables");
  ASSERT_EQ(model_.GetItemCount(), 3);
  EXPECT_EQ(&model_.GetItem(0), &model_.Root());
  EXPECT_EQ(&model_.GetItem(2), &variables);

  // Detaches Variables from BOX1 but keeps it in the manager's list, as the refresh does not purge
  // an item that was merely removed.
  box.DeleteChild(0);
  RunReady();
  EXPECT_EQ(variables.Parent(), nullptr);
  EXPECT_EQ(&model_.GetItem(2), &variables);  // removed, not released: still alive

  variables.Release();
  EXPECT_EQ(model_.GetItemCount(), 3);  // until the next refresh
  AddItem(model_.Root(), "BOX2");
  RunReady();
  ASSERT_EQ(model_.GetItemCount(), 3);
  // BOX2 was appended as the fourth item and moved from index 3 to 2 when Variables was purged.
  EXPECT_EQ(model_.GetItem(2).Caption(), "BOX2");
}

}  // namespace
}  // namespace tav
