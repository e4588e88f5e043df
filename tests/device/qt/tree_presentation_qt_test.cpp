// The model tree and a tool window's view shown with the Qt back end.
#include <QtWidgets/QTreeWidget>
#include <memory>
#include <vector>

#include "device/model/entry_manager.h"
#include "device/views/application_view.h"
#include "device/views/application_view_factory.h"
#include "tests/device/model_fixture.h"
#include "tests/ui/qt/qt_fixture.h"
#include "ui/controls/panel.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

// Supplies plain views, which is enough for a test that is about moving a panel and not about a
// view's contents.
class TPanelViewFactory : public TApplicationViewFactory {
 protected:
  std::unique_ptr<TApplicationView> CreateView() override {
    return std::make_unique<TApplicationView>(*this);
  }
};

// QtFixture comes first among the bases, so it is set up before the model tree and torn down after
// it.
class TreePresentationQtTest : public test::QtFixture, public test::ProjectFixture {};

TEST_F(TreePresentationQtTest, ItemsAreBuiltOnExpandingAndKeptThroughACaptionChange) {
  auto* tree = Make<TTreeView>(8, 8, 300, 250);
  TEntryManager entries(model_, *tree);
  auto* widget = WidgetOf<QTreeWidget>(*tree);
  ASSERT_EQ(widget->topLevelItemCount(), 1);
  QTreeWidgetItem* root = widget->topLevelItem(0);
  EXPECT_EQ(root->text(0), "Project");
  // The children are not built yet. The forced indicator gives the user an arrow to expand by
  // although the widget has no child items.
  EXPECT_EQ(root->childCount(), 0);
  EXPECT_EQ(root->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

  widget->expandItem(root);  // as the user's click on the arrow
  // Expanding built one level only: BOX1 is there, and its own children wait for the next
  // expansion.
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_TRUE(root->isExpanded());
  QTreeWidgetItem* box = root->child(0);
  EXPECT_EQ(box->text(0), "BOX1");
  EXPECT_EQ(box->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  widget->expandItem(box);
  ASSERT_EQ(box->childCount(), 2);
  EXPECT_EQ(box->child(1)->text(0), "Variables");
  // Variables has no children in the model, so it must not offer an arrow that would open nothing.
  EXPECT_EQ(box->child(1)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);

  // An index of an item that is deleted, even to be made anew, becomes invalid.
  std::vector<QPersistentModelIndex> kept;
  // The order matters below: kept[2] is Parameters and kept[3] is Variables.
  for (QTreeWidgetItem* item : {root, box, box->child(0), box->child(1)}) {
    kept.emplace_back(widget->indexFromItem(item));
  }
  model_.BeginUpdate();
  parameters_.SetCaption("Settings");
  model_.EndUpdate();
  RunReady();
  // Valid indexes prove that the caption change updated the existing item, so the user's expanded
  // branches survive the refresh.
  for (const QPersistentModelIndex& index : kept) EXPECT_TRUE(index.isValid());
  EXPECT_EQ(widget->itemFromIndex(kept[2])->text(0), "Settings");
  EXPECT_EQ(widget->itemFromIndex(kept[3])->text(0), "Variables");
}

TEST_F(TreePresentationQtTest, AnActiveViewsPanelShowsInTheHostAndGoesBack) {
  auto* host = Make<TPanel>(8, 8, 300, 250);
  TForm tool_window(nullptr);  // never shown: only its panel is
  auto* tool_panel = new TPanel(&tool_window);
  // The constructor argument makes the form the panel's owner; the parent, which decides where it
  // is shown, is set separately.
  tool_panel->SetParent(&tool_window);
  TPanelViewFactory factory;
  TApplicationView& view = factory.GetView();
  view.SetPanel(*tool_panel);

  // Gives the panel a new parent, the host, so it gets a widget there although its own window was
  // not shown.
  view.Activate(nullptr, host, nullptr, nullptr);
  QWidget* panel_widget = WidgetOf(*tool_panel);
  ASSERT_NE(panel_widget, nullptr);
  EXPECT_EQ(panel_widget->parentWidget(), WidgetOf(*host));
  EXPECT_TRUE(panel_widget->isVisible());
  // The panel fills the host. Its position is relative to the host, hence 0, 0 and not the host's
  // own 8, 8.
  EXPECT_EQ(panel_widget->geometry(), QRect(0, 0, 300, 250));

  view.Deactivate();
  EXPECT_EQ(tool_panel->Parent(), &tool_window);
  EXPECT_EQ(WidgetOf(*tool_panel), nullptr);  // its window shows nothing
  // Stepped before searching the host, which must not keep a widget of the panel that has left.
  Settle();
  EXPECT_TRUE(WidgetOf(*host)->findChildren<QWidget*>().isEmpty());
}

}  // namespace
}  // namespace tav
