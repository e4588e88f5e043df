// Round trips of the controls that hold items: combo box, list box, list view, tree view,
// string grid.
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include "tests/ui/qt/qt_fixture.h"
#include "ui/qt/qt_control.h"
#include "ui/qt/qt_text_fit.h"
#include "ui/controls/combo_box.h"
#include "ui/image_list.h"
#include "ui/lists/list_box.h"
#include "ui/lists/exp_list_view.h"
#include "ui/lists/list_view.h"
#include "ui/lists/string_grid.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

using QtListsTest = test::QtFixture;

// The handler is set after SetItemIndex, so only the user's key is counted: Down moves from index
// 1 to 2, and index, text and event must all follow that single step.
TEST_F(QtListsTest, ComboBox) {
  auto* combo = Make<TComboBox>();
  combo->Items().Assign({"9600", "19200", "38400"});
  combo->SetItemIndex(1);
  auto* widget = WidgetOf<QComboBox>(*combo);
  EXPECT_EQ(widget->count(), 3);
  EXPECT_EQ(widget->currentText(), "19200");
  int changes = 0;
  combo->OnChange = [&](TComponent&) { ++changes; };
  QTest::keyClick(widget, Qt::Key_Down);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "38400");
  EXPECT_EQ(changes, 1);
}

TEST_F(QtListsTest, ListBox) {
  auto* list = Make<TListBox>(8, 8, 200, 150);
  list->Items().Assign({"a", "b", "c"});
  list->SetItemIndex(0);
  auto* widget = WidgetOf<QListWidget>(*list);
  EXPECT_EQ(widget->currentRow(), 0);
  int clicks = 0;
  list->OnClick = [&](TComponent&) { ++clicks; };
  // The click is sent to the viewport and not to the widget itself: Qt's item views take their
  // mouse input there, and visualItemRect gives its places in the viewport's coordinates.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                    widget->visualItemRect(widget->item(2)).center());
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
}

// OnKeyDown gets key codes and OnKeyPress gets characters, so the same typing is recorded twice:
// the key "a" is heard as the code "A" and as the character "a", while "$" is heard only as a
// character.
TEST_F(QtListsTest, ListViewHearsTheCharactersTypedAndThePressesOnItsRows) {
  auto* list = Make<TListView>(8, 8, 200, 150);
  list->AddColumn("Name", 150);
  list->Add()->SetCaption("first");
  std::string keys, typed;
  list->OnKeyDown = [&](TComponent&, uint16_t& key, TShiftState) {
    keys += static_cast<char>(key);
  };
  list->OnKeyPress = [&](TComponent&, char& key) {
    typed += key;
    // Setting the key to 0 uses the character up, so the view does not act on it; it is recorded
    // just before, which is why "typed" still holds the "$".
    if (key == '$') key = 0;
  };
  list->SetFocus();
  Settle();
  auto* widget = WidgetOf<QTreeWidget>(*list);
  QTest::keyClicks(widget, "$a");
  EXPECT_EQ(typed, "$a");
  EXPECT_EQ(keys, "A");  // "$" has no key code of its own

  std::vector<std::string> pressed;  // the row selected when the press is heard
  // The handler reads the selected row without testing for null, so it relies on the row being
  // selected before the press is reported. The tree view below reports its press before the
  // selection moves.
  list->OnMouseDown = [&](TComponent&, TMouseButton button, TShiftState, int, int) {
    pressed.push_back((button == mbLeft ? "left " : "other ") + list->Selected()->Caption());
  };
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                    widget->visualItemRect(widget->topLevelItem(0)).center());
  EXPECT_EQ(pressed, std::vector<std::string>{"left first"});
}

// A row keeps its height and its caption its place whatever image it shows: the view measures
// every row by the first, which showed the edition's marker and then none.
TEST_F(QtListsTest, ListViewRowsWithImagesKeepTheirHeightAndCaptionPlaceWithoutAnImage) {
  auto* images = new TImageList(form_.get());
  images->Add("document-open");
  auto* list = new TListView(form_.get());
  list->SetBounds(8, 8, 380, 200);
  list->AddColumn("ID", 60);
  list->SetSmallImages(images);
  list->SetParent(form_.get());
  for (const char* number : {"1", "2", "3"}) list->Add()->SetCaption(number);
  // Only the first row gets an image; the place of the third row is then measured with and without
  // it, so a change in the first row's height would show as a shift.
  list->Item(0)->SetImageIndex(0);
  form_->Show();
  auto* widget = WidgetOf<QTreeWidget>(*list);
  const QRect marked = widget->visualItemRect(widget->topLevelItem(2));
  list->Item(0)->SetImageIndex(-1);
  // The layout is forced here, as Qt may otherwise put it off and the comparison would see the old
  // places.
  widget->doItemsLayout();
  EXPECT_EQ(widget->visualItemRect(widget->topLevelItem(2)), marked);
  EXPECT_EQ(widget->topLevelItem(1)->icon(0).availableSizes(),
            widget->topLevelItem(2)->icon(0).availableSizes());
}

// One list goes through its whole life: what was set before it got its parent must show in the new
// widget, later changes of caption, image and cut state must follow, and then the user's click and
// key must come back as events.
TEST_F(QtListsTest, ListViewShowsColumnsRowsImagesAndTakesSelectionAndChecks) {
  auto* images = new TImageList(form_.get());
  images->Add("document-open");
  auto* list = new TListView(form_.get());
  list->Checkboxes = true;
  list->SetBounds(8, 8, 380, 200);
  list->AddColumn("Name", 150);
  list->AddColumn("Version", 60, taRightJustify);
  list->SetSmallImages(images);
  list->SetParent(form_.get());
  for (const char* name : {"first", "second"}) {
    TListItem* item = list->Add();
    item->SetCaption(name);
    item->AddSubItem("1");
    item->SetImageIndex(0);
  }
  auto* widget = WidgetOf<QTreeWidget>(*list);
  ASSERT_EQ(widget->topLevelItemCount(), 2);
  EXPECT_EQ(widget->headerItem()->text(1), "Version");
  EXPECT_EQ(widget->columnWidth(0), 150);
  EXPECT_EQ(widget->topLevelItem(1)->text(0), "second");
  // The alignment is masked, because the value may carry a vertical part beside the horizontal
  // one.
  EXPECT_EQ(widget->topLevelItem(1)->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
  EXPECT_FALSE(widget->topLevelItem(0)->icon(0).isNull());
  list->Item(1)->SetCaption("renamed");
  EXPECT_EQ(widget->topLevelItem(1)->text(0), "renamed");
  // Icons cannot be compared with each other, so each is drawn at 16 by 16 and the pixels are
  // compared.
  const auto image = [widget](int row) {
    return widget->topLevelItem(row)->icon(0).pixmap(QSize(16, 16)).toImage();
  };
  list->Item(1)->SetCut(true);  // its image dimmed
  EXPECT_NE(image(1), image(0));
  list->Item(1)->SetCut(false);
  EXPECT_EQ(image(1), image(0));
  EXPECT_TRUE(widget->topLevelItem(0)->icon(1).isNull());
  // Sub-items count from 0 after the caption, so sub-item 0 is the widget's column 1. Index -1
  // takes the image away again.
  list->Item(0)->SetSubItemImage(0, 0);  // beside the version
  EXPECT_FALSE(widget->topLevelItem(0)->icon(1).isNull());
  list->Item(0)->SetSubItemImage(0, -1);
  EXPECT_TRUE(widget->topLevelItem(0)->icon(1).isNull());

  std::vector<std::string> selected;
  list->OnSelectItem = [&](TComponent&, TListItem* item, bool on) {
    // The event also tells of rows that lose the selection, with "on" false; only the rows gained
    // are kept.
    if (on) selected.push_back(item->Caption());
  };
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                    widget->visualItemRect(widget->topLevelItem(1)).center());
  EXPECT_EQ(selected, std::vector<std::string>{"renamed"});
  EXPECT_EQ(list->ItemFocused(), list->Item(1));
  int checks = 0;
  list->OnItemChecked = [&](TComponent&, TListItem*) { ++checks; };
  // Space toggles the box of the current row, which is why the click on row 1 and the check of the
  // focused item have to come first.
  QTest::keyClick(widget, Qt::Key_Space);
  EXPECT_TRUE(list->Item(1)->Checked());
  EXPECT_EQ(checks, 1);
  // Selecting row 0 from code must also release row 1, as the list holds one selected row at a
  // time.
  list->SetSelected(list->Item(0));
  EXPECT_TRUE(widget->topLevelItem(0)->isSelected());
  EXPECT_FALSE(widget->topLevelItem(1)->isSelected());
  list->Delete(0);
  EXPECT_EQ(widget->topLevelItemCount(), 1);
}

// A cell's place is where the widget draws it, below the header and moved with the scroll bars;
// a row scrolled under the header or past the bottom has none.
TEST_F(QtListsTest, ListViewPlacesACellWhereItShowsAndHearsTheUserScroll) {
  auto* list = Make<TListView>(8, 8, 200, 150);
  list->AddColumn("Name", 150);
  list->AddColumn("Value", 120);
  for (int i = 0; i < 40; ++i) list->Add()->SetCaption("row " + std::to_string(i));
  auto* widget = WidgetOf<QTreeWidget>(*list);
  // The expected place is worked out from Qt's own measures. Row and section places are relative
  // to the viewport, so its origin within the widget is added. QRect::bottom is the last pixel
  // inside the row, hence the + 1 for a rectangle whose bottom lies just past it.
  const auto drawn = [widget](int row, int column) {
    const QRect line = widget->visualItemRect(widget->topLevelItem(row));
    const QPoint origin = widget->viewport()->geometry().topLeft();
    return TRect{origin.x() + widget->header()->sectionViewportPosition(column),
                 origin.y() + line.top(),
                 origin.x() + widget->header()->sectionViewportPosition(column) +
                     widget->header()->sectionSize(column),
                 origin.y() + line.bottom() + 1};
  };
  EXPECT_EQ(list->ItemRect(1, 1), drawn(1, 1));
  EXPECT_GE(list->ItemRect(0, 0)->Top, widget->header()->height());
  EXPECT_FALSE(list->ItemRect(39, 0).has_value());  // past the bottom
  // The rows run from 0 to 39 and the columns from 0 to 1, so row 40 and column 2 do not exist:
  // they give no place and no failure.
  EXPECT_FALSE(list->ItemRect(40, 0).has_value());
  EXPECT_FALSE(list->ItemRect(1, 2).has_value());

  int scrolls = 0;
  list->OnScroll = [&scrolls](TComponent&) { ++scrolls; };
  widget->verticalScrollBar()->setValue(widget->verticalScrollBar()->maximum());
  // The columns take 150 + 120 = 270 in a list 200 wide, so there are at least 70 to scroll and 40
  // is within reach. Each bar moved counts as one scroll, 2 in all.
  widget->horizontalScrollBar()->setValue(40);
  EXPECT_EQ(scrolls, 2);
  EXPECT_FALSE(list->ItemRect(0, 1).has_value());  // under the header
  ASSERT_TRUE(list->ItemRect(39, 1).has_value());
  EXPECT_EQ(list->ItemRect(39, 1), drawn(39, 1));
  // After scrolling by 40 the first column starts left of the widget's edge. A cell cut at the
  // side still has a place, with a negative left; only a row out of view has none.
  EXPECT_LT(list->ItemRect(39, 0)->Left, 0);
  // Selecting row 0 scrolls the list back up to it, as its place shows again two lines below, yet
  // the count stays at 2.
  list->SetSelected(list->Item(0));  // the program's scroll is not the user's
  EXPECT_EQ(scrolls, 2);
  EXPECT_TRUE(list->ItemRect(0, 0).has_value());
}

// The columns show at the widths the model works out by the widget's measures: a column without
// a width fits its widest cell, the last one fills the rows' area, also once the list is resized;
// a cell cut by its column or the list's edge tips its whole text, for the model as well.
TEST_F(QtListsTest, ListViewFitsItsColumnsAndTipsTheWholeTextOfACutCell) {
  auto* list = Make<TListView>(8, 8, 300, 150);
  list->AddColumn("Name", TListColumn::kFitWidth);
  list->AddColumn("Unit", 40);
  list->AddColumn("Value", TListColumn::kFitWidth);
  for (const char* name : {"Speed", "Acceleration of the slider"}) {
    TListItem* row = list->Add();
    row->SetCaption(name);
    row->AddSubItem("millimetres per second");
    row->AddSubItem("12");
  }
  auto* widget = WidgetOf<QTreeWidget>(*list);
  // Row 1 holds the longer name, "Acceleration of the slider", so its cell decides the width of
  // column 0.
  const QModelIndex widest = widget->model()->index(1, 0);
  EXPECT_EQ(widget->columnWidth(0), CellFitWidth(*widget, widest));
  EXPECT_EQ(list->ShownWidth(0), widget->columnWidth(0));
  // The three widths must add up to the viewport exactly: less would leave a gap, more would bring
  // a scroll bar. It is asked again after the list grows from 300 to 360.
  const auto fills = [widget] {
    return widget->columnWidth(0) + widget->columnWidth(1) + widget->columnWidth(2) ==
           widget->viewport()->width();
  };
  EXPECT_TRUE(fills());
  list->SetBounds(8, 8, 360, 150);
  EXPECT_TRUE(fills());

  QTreeWidgetItem* row = widget->topLevelItem(1);
  // Column 0 fits its text and has no tip; column 1 is 40 wide and cuts its text, so it has one.
  // CellHint must give the same answer from the model's side.
  EXPECT_EQ(row->toolTip(0), "");
  EXPECT_EQ(row->toolTip(1), "millimetres per second");
  EXPECT_EQ(list->CellHint(1, 1), "millimetres per second");
  EXPECT_EQ(list->CellHint(1, 2), "");
  // With 400 the unit fits its own column, so its tip goes, but that column alone is wider than
  // the list's 360 and pushes the value out of sight. The "12" gets a tip though its column is
  // wide enough, until scrolling to the right end shows it whole.
  list->SetColumnWidth(1, 400);  // the value's column goes past the right edge
  EXPECT_EQ(row->toolTip(1), "");
  EXPECT_EQ(row->toolTip(2), "12");
  Settle();  // the scroll bars follow the columns
  widget->horizontalScrollBar()->setValue(widget->horizontalScrollBar()->maximum());
  EXPECT_EQ(row->toolTip(2), "");
}

// A column whose caption and cells are a character or two is narrower than the style's least
// section; it keeps the width the list gives it, so the last column ends at the rows' edge.
TEST_F(QtListsTest, ListViewColumnsNarrowerThanTheStylesLeastFillTheRowsExactly) {
  auto* list = Make<TListView>(8, 8, 420, 150);
  for (const char* caption : {"Name", "ID", "Type", "No. of Setpoints"}) {
    list->AddColumn(caption, TListColumn::kFitWidth);
  }
  TListItem* row = list->Add();
  row->SetCaption("Swing");
  // The caption is column 0, so the three sub-items fill the columns 1 to 3. "ID" over "1" makes
  // column 1 the narrow one.
  for (const char* cell : {"1", "Position over time", "4"}) row->AddSubItem(cell);
  Settle();
  auto* widget = WidgetOf<QTreeWidget>(*list);
  // This is the condition the test rests on: if column 1 were not below the style's least width,
  // the checks that follow would pass without proving anything.
  ASSERT_LT(list->ShownWidth(1), QHeaderView(Qt::Horizontal).minimumSectionSize());
  int columns = 0;
  for (int column = 0; column < 4; ++column) {
    EXPECT_EQ(widget->columnWidth(column), list->ShownWidth(column)) << column;
    columns += widget->columnWidth(column);
  }
  EXPECT_EQ(columns, widget->viewport()->width());
  // A maximum of 0 means there is nothing to scroll: the columns do not go past the edge by even
  // one pixel.
  EXPECT_EQ(widget->horizontalScrollBar()->maximum(), 0);
}

// The steps build on each other: nodes are mirrored, a click selects, a handler refuses the
// collapse, an edit is committed, a handler refuses the next edit, and the branch is deleted. Each
// refusal has to leave widget and model in the same state.
TEST_F(QtListsTest, TreeViewFollowsNodesAndAsksBeforeExpandingAndEditing) {
  auto* tree = Make<TTreeView>(8, 8, 300, 250);
  TTreeNode* root = tree->AddChild(nullptr, "Device");
  TTreeNode* child = tree->AddChild(root, "Parameters");
  TTreeNode* empty = tree->AddChild(nullptr, "Empty");
  auto* widget = WidgetOf<QTreeWidget>(*tree);
  ASSERT_EQ(widget->topLevelItemCount(), 2);
  QTreeWidgetItem* root_item = widget->topLevelItem(0);
  ASSERT_EQ(root_item->childCount(), 1);
  child->SetText("Variables");
  EXPECT_EQ(root_item->child(0)->text(0), "Variables");
  root->SetExpanded(true);
  EXPECT_TRUE(root_item->isExpanded());

  std::vector<std::string> changes;
  tree->OnChange = [&](TComponent&, TTreeNode* node) {
    // The node can be null when none is meant, so it is recorded as "-" and not read.
    changes.push_back(node ? node->Text() : "-");
  };
  std::vector<std::string> presses;  // the node pressed, and whether it was selected then
  tree->OnMouseDown = [&](TComponent&, TTreeNode* node) {
    presses.push_back(node ? node->Text() : "-");
    // The press is heard before the selection moves to the node, so a handler can still see what
    // was selected until then; the expected answer is therefore "not selected".
    presses.push_back(tree->Selected() == node ? "selected" : "not selected");
  };
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                    widget->visualItemRect(root_item->child(0)).center());
  EXPECT_EQ(tree->Selected(), child);
  EXPECT_EQ(changes, std::vector<std::string>{"Variables"});
  EXPECT_EQ(presses, (std::vector<std::string>{"Variables", "not selected"}));

  tree->OnCollapsing = [](TComponent&, TTreeNode*, bool& allow) { allow = false; };
  // The item is collapsed in the widget first, so the refusal must also hold on the screen: both
  // the node and its item have to be expanded afterwards.
  widget->collapseItem(root_item);  // as the user's click on the arrow
  EXPECT_TRUE(root->Expanded());
  EXPECT_TRUE(root_item->isExpanded());

  std::string edited;
  tree->OnEdited = [&](TComponent&, TTreeNode*, std::string& text) { edited = text; };
  child->EditText();
  auto* editor = widget->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  // All is selected so that the typing replaces "Variables" and is not added to it.
  editor->selectAll();
  QTest::keyClicks(editor, "Scope");
  QTest::keyClick(editor, Qt::Key_Return);
  Settle();  // the editor commits and goes in the next pass of the loop
  EXPECT_EQ(edited, "Scope");
  EXPECT_EQ(child->Text(), "Scope");

  tree->OnEditing = [](TComponent&, TTreeNode*, bool& allow) { allow = false; };
  child->EditText();
  // This holds only because Settle above has let the first editor go; an editor left over would be
  // found here as if the refused edit had opened one.
  EXPECT_EQ(widget->findChild<QLineEdit*>(), nullptr);

  // The root goes with its child, so "Empty" moves up to be top-level item 0, which the last
  // checks rely on.
  tree->Delete(root);
  EXPECT_EQ(widget->topLevelItemCount(), 1);
  EXPECT_EQ(widget->topLevelItem(0)->text(0), "Empty");
  tree->SetSelected(empty);
  EXPECT_EQ(widget->currentItem(), widget->topLevelItem(0));
}

// Children can be added as late as the expanding itself: SetHasChildren makes the button show
// while the node is still empty, OnExpanding fills it, and OnExpanded must then fire once, with
// the new child already in the widget.
TEST_F(QtListsTest, TreeViewShowsAnExpandButtonBeforeTheChildrenThatExpandingAdds) {
  auto* tree = Make<TTreeView>(8, 8, 300, 250);
  TTreeNode* root = tree->AddChild(nullptr, "Project");
  root->SetHasChildren(true);
  tree->OnExpanding = [&](TComponent&, TTreeNode* node, bool&) {
    // The count is tested so that expanding the node again does not add "BOX1" a second time.
    if (node->Count() == 0) tree->AddChild(node, "BOX1");
  };
  std::vector<std::string> expanded;
  tree->OnExpanded = [&](TComponent&, TTreeNode* node) { expanded.push_back(node->Text()); };
  auto* widget = WidgetOf<QTreeWidget>(*tree);
  QTreeWidgetItem* root_item = widget->topLevelItem(0);
  EXPECT_EQ(root_item->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  widget->expandItem(root_item);  // as the user's click on the arrow
  ASSERT_EQ(root_item->childCount(), 1);
  EXPECT_EQ(root_item->child(0)->text(0), "BOX1");
  EXPECT_TRUE(root_item->isExpanded());
  EXPECT_TRUE(root->Expanded());
  EXPECT_EQ(expanded, std::vector<std::string>{"Project"});
}

TEST_F(QtListsTest, ADragFromAListIsTakenByATreeOnlyWhereItsHandlerTakesIt) {
  auto* list = Make<TListView>(8, 8, 200, 150);
  list->AddColumn("Name", 150);
  list->Add()->SetCaption("first");
  auto* tree = Make<TTreeView>(220, 8, 200, 150);
  tree->AddChild(nullptr, "Refuses");
  TTreeNode* takes = tree->AddChild(nullptr, "Takes");
  tree->OnDragOver = [takes](TComponent&, const std::any&, TTreeNode* node, bool& accept) {
    accept = node == takes;
  };
  std::vector<std::string> dropped;
  tree->OnDragDrop = [&](TComponent&, const std::any& dragged, TTreeNode* node) {
    // The dragged value arrives as the std::any given to BeginDrag, so the cast must name the type
    // put in: 42 is an int, and another type would throw.
    dropped.push_back(node->Text() + " " + std::to_string(std::any_cast<int>(dragged)));
  };
  list->OnMouseDown = [list](TComponent&, TMouseButton, TShiftState, int, int) {
    list->BeginDrag(false, 42);
  };
  Settle();
  auto* source = WidgetOf<QTreeWidget>(*list);
  // The button is pressed and not released, as the press handler begins the drag and a release
  // could end it before the tree is tried.
  QTest::mousePress(source->viewport(), Qt::LeftButton, {},
                    source->visualItemRect(source->topLevelItem(0)).center());
  ASSERT_EQ(TControl::DragSource(), list);
  // What the mouse does over the tree while the drag runs (the offscreen platform runs no real
  // drag), and whether the tree takes it there.
  auto* target = WidgetOf<QTreeWidget>(*tree);
  QMimeData mime;
  // The data under the format is empty: it only marks the drag as the program's own. The 42 the
  // drop handler receives comes from the model's drag source.
  mime.setData(TQtControl::kDragFormat, QByteArray());
  std::vector<bool> accepted;  // of each move and drop
  // Row 0 is "Refuses" and row 1 is "Takes". The drop is sent even after a refused move, so it has
  // to ask the handler itself; the results come in the order move, drop, move, drop.
  for (int row : {0, 1}) {
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());  // so that the moves over the nodes follow
    const QPoint at = target->visualItemRect(target->topLevelItem(row)).center();
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target->viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target->viewport(), &drop);
    accepted.insert(accepted.end(), {move.isAccepted(), drop.isAccepted()});
  }
  EXPECT_EQ(accepted, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(dropped, std::vector<std::string>{"Takes 42"});
  list->EndDrag();
  QMimeData foreign;  // another program's drag is never offered to the handlers
  foreign.setText("Takes");
  QDragEnterEvent foreign_enter(QPoint(1, 1), Qt::CopyAction, &foreign, Qt::LeftButton, {});
  QApplication::sendEvent(target->viewport(), &foreign_enter);
  EXPECT_FALSE(foreign_enter.isAccepted());
  EXPECT_EQ(dropped.size(), 1U);
}

// The grid names a cell by column and row, while QTableWidget takes row and column: Cell(1, 2) is
// item(2, 1). SetSize(3, 4) makes 3 columns and 4 rows, of which column 0 holds headings that
// cannot be edited.
TEST_F(QtListsTest, StringGridShowsCellsAndAsksBeforeMovingTheCurrentCell) {
  auto* grid = new TStringGrid(form_.get());
  grid->Editing = true;
  grid->SetBounds(8, 8, 380, 200);
  grid->SetParent(form_.get());
  grid->SetSize(3, 4);
  grid->SetCell(0, 1, "1");
  grid->SetCell(1, 1, "0.5");
  auto* widget = WidgetOf<QTableWidget>(*grid);
  EXPECT_EQ(widget->rowCount(), 4);
  EXPECT_EQ(widget->item(1, 1)->text(), "0.5");
  EXPECT_FALSE(widget->item(1, 0)->flags() & Qt::ItemIsEditable);  // a heading

  grid->OnSelectCell = [](TComponent&, int col, int, bool& can_select) { can_select = col != 2; };
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                    widget->visualItemRect(widget->item(2, 1)).center());
  EXPECT_EQ(grid->Row(), 2);
  // The handler refuses column 2, so the current cell must stay at column 1 in the grid and also
  // in the widget, which would otherwise have moved with the click.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                    widget->visualItemRect(widget->item(2, 2)).center());
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(widget->currentColumn(), 1);

  std::string edited;
  grid->OnSetEditText = [&](TComponent&, int col, int row, const std::string& text) {
    edited = std::to_string(col) + "," + std::to_string(row) + "=" + text;
  };
  QTest::keyClicks(widget, "7");  // typing starts editing the current cell
  auto* editor = widget->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  Settle();
  // The text belongs to the current cell, column 1 in row 2, which the accepted click chose and
  // the refused one did not change.
  EXPECT_EQ(edited, "1,2=7");
  EXPECT_EQ(grid->Cell(1, 2), "7");
}

TEST_F(QtListsTest, StringGridTakesARunOfRowsTheUserSelects) {
  auto* grid = new TStringGrid(form_.get());
  grid->RangeSelect = true;
  grid->SetBounds(8, 8, 380, 200);
  grid->SetParent(form_.get());
  grid->SetSize(2, 6);
  auto* widget = WidgetOf<QTableWidget>(*grid);
  // The clicks go to column 1, as column 0 holds the headings.
  const auto click = [widget](int row, Qt::KeyboardModifiers keys) {
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, keys,
                      widget->visualItemRect(widget->item(row, 1)).center());
  };
  click(2, {});
  EXPECT_EQ(grid->SelectedRowCount(), 1);
  // Shift extends the run from the row clicked before, 2, to 4, with both ends included; the plain
  // click on row 1 afterwards drops the run and starts a new one of a single row.
  click(4, Qt::ShiftModifier);
  EXPECT_EQ(grid->SelectionTop(), 2);
  EXPECT_EQ(grid->SelectionBottom(), 4);
  click(1, {});
  EXPECT_EQ(grid->SelectionTop(), 1);
  EXPECT_EQ(grid->SelectedRowCount(), 1);
}

TEST_F(QtListsTest, ExpListViewHearsTheDragOfAColumnEdgeUntilTheMouseIsReleased) {
  auto* list = new TExpListView(form_.get());
  list->SetBounds(8, 8, 380, 200);
  list->AddColumn("Name", 150);
  list->AddColumn("Value", 100);
  list->SetParent(form_.get());
  std::vector<std::string> events;
  // Each handler outlives the call that makes it, so it holds its own copy of the phase; the list
  // of events is shared by reference, which keeps the three kinds in the order they came.
  auto record = [&events](const std::string& phase) {
    return [&events, phase](TComponent&, int column, int width) {
      events.push_back(phase + " " + std::to_string(column) + " " + std::to_string(width));
    };
  };
  list->OnBeginColumnResize = record("begin");
  list->OnColumnResize = record("resize");
  list->OnEndColumnResize = record("end");
  QHeaderView* header = WidgetOf<QTreeWidget>(*list)->header();
  QWidget* target = header->viewport();
  // The point is one pixel inside the right end of the first column, at 149 of 150, where the
  // header takes a press as a grip on the edge and not as a click.
  const QPoint edge(header->sectionSize(0) - 1, header->height() / 2);
  // The events are built by hand because a drag needs moves with the button held. A move names no
  // button of its own but lists the held one; the release names the left button and lists none.
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, target->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
    QApplication::sendEvent(target, &event);
  };
  send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
  send(QEvent::MouseMove, edge + QPoint(20, 0), Qt::LeftButton);
  send(QEvent::MouseMove, edge + QPoint(30, 0), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, edge + QPoint(30, 0), Qt::NoButton);
  // The width follows the distance from the press: 150 + 20 = 170, then 150 + 30 = 180, and the
  // end repeats the last width. The begin tells the width before the drag.
  EXPECT_EQ(events, (std::vector<std::string>{"begin 0 150", "resize 0 170", "resize 0 180",
                                              "end 0 180"}));
  EXPECT_EQ(list->Column(0).Width, 180);
  events.clear();
  list->AddColumn("Unit", 60);  // the program's own changes are no drag
  // The section is resized without a mouse press, so none of the three events may fire, not even a
  // lone resize.
  header->resizeSection(0, 90);
  EXPECT_TRUE(events.empty());
}

TEST_F(QtListsTest, ListViewHearsAClickOnAHeaderAndShowsTheRowsSorted) {
  auto* list = new TListView(form_.get());
  list->SetBounds(8, 8, 380, 200);
  list->AddColumn("Name", 150);
  list->AddColumn("Size", 100);
  list->SetParent(form_.get());
  for (const char* name : {"b", "a", "c"}) list->Add()->SetCaption(name);
  int clicked = -1;
  list->OnColumnClick = [&](TComponent&, int column) {
    clicked = column;
    // The sort goes by the caption whichever column was clicked; the rows have no size at all, so
    // "b", "a", "c" becomes "a", "b", "c" after a click on column 1.
    list->AlphaSort();
  };
  QHeaderView* header = WidgetOf<QTreeWidget>(*list)->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionPosition(1) + 20, header->height() / 2));
  EXPECT_EQ(clicked, 1);
  auto* widget = WidgetOf<QTreeWidget>(*list);
  EXPECT_EQ(widget->topLevelItem(0)->text(0), "a");
  EXPECT_EQ(widget->topLevelItem(2)->text(0), "c");
}

// The same click is sent twice, blocked and then not. With -1, no row chosen, after the first and
// 2 after the second, the block is shown to be the cause and to end when it is lifted.
TEST_F(QtListsTest, BlockedUserInputIsRefused) {
  auto* list = Make<TListBox>(8, 8, 200, 150);
  list->Items().Assign({"a", "b", "c"});
  auto* widget = WidgetOf<QListWidget>(*list);
  application_.BlockUserInput(true);
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                    widget->visualItemRect(widget->item(2)).center());
  EXPECT_EQ(list->ItemIndex(), -1);
  application_.BlockUserInput(false);
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                    widget->visualItemRect(widget->item(2)).center());
  EXPECT_EQ(list->ItemIndex(), 2);
}

}  // namespace
}  // namespace tav
