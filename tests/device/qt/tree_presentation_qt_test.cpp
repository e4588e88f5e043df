// The model tree shown with the Qt back end.
#include <QtWidgets/QTreeWidget>
#include <memory>
#include <vector>

#include "device/model/entry_manager.h"
#include "tests/device/model_fixture.h"
#include "tests/ui/qt/qt_fixture.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

class TreePresentationQtTest : public test::QtFixture, public test::ProjectFixture {};

TEST_F(TreePresentationQtTest, ItemsAreBuiltOnExpandingAndKeptThroughACaptionChange) {
  auto* tree = Make<TTreeView>(8, 8, 300, 250);
  TEntryManager entries(model_, *tree);
  auto* widget = WidgetOf<QTreeWidget>(*tree);
  ASSERT_EQ(widget->topLevelItemCount(), 1);
  QTreeWidgetItem* root = widget->topLevelItem(0);
  EXPECT_EQ(root->text(0), "Project");
  EXPECT_EQ(root->childCount(), 0);
  EXPECT_EQ(root->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

  widget->expandItem(root);  // as the user's click on the arrow
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_TRUE(root->isExpanded());
  QTreeWidgetItem* box = root->child(0);
  EXPECT_EQ(box->text(0), "BOX1");
  EXPECT_EQ(box->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  widget->expandItem(box);
  ASSERT_EQ(box->childCount(), 2);
  EXPECT_EQ(box->child(1)->text(0), "Variables");
  EXPECT_EQ(box->child(1)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);

  // An index of an item that is deleted, even to be made anew, becomes invalid.
  std::vector<QPersistentModelIndex> kept;
  for (QTreeWidgetItem* item : {root, box, box->child(0), box->child(1)}) {
    kept.emplace_back(widget->indexFromItem(item));
  }
  model_.BeginUpdate();
  parameters_.SetCaption("Settings");
  model_.EndUpdate();
  RunReady();
  for (const QPersistentModelIndex& index : kept) EXPECT_TRUE(index.isValid());
  EXPECT_EQ(widget->itemFromIndex(kept[2])->text(0), "Settings");
  EXPECT_EQ(widget->itemFromIndex(kept[3])->text(0), "Variables");
}

}  // namespace
}  // namespace tav
