// Controls shown with the Qt back end grow to show their text whole: the layout of the form
// keeps its sizes where the texts fit and makes room where they do not.
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <string>
#include <vector>

#include "tests/ui/qt/qt_fixture.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/controls/ip4_edit.h"
#include "ui/controls/label.h"
#include "ui/controls/page_control.h"
#include "ui/controls/panel.h"
#include "ui/controls/radio_button.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/status_bar.h"
#include "ui/controls/splitter.h"
#include "ui/controls/tool_bar.h"
#include "ui/image_list.h"
#include "ui/lists/list_view.h"
#include "ui/lists/tree_view.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {
namespace {

using QtTextFitTest = test::QtFixture;

const std::string kLong = "A caption far longer than the control was made for";

TEST_F(QtTextFitTest, AControlGrowsToItsTextAndBackToItsSizeWhenTheTextShrinks) {
  for (TControl* control :
       std::initializer_list<TControl*>{Make<TLabel>(8, 8, 40, 17), Make<TButton>(8, 40, 40, 25),
                                        Make<TCheckBox>(8, 80, 40, 19)}) {
    auto set_caption = [control](const std::string& caption) {
      if (auto* label = dynamic_cast<TLabel*>(control)) label->SetCaption(caption);
      if (auto* button = dynamic_cast<TButton*>(control)) button->SetCaption(caption);
      if (auto* check = dynamic_cast<TCheckBox*>(control)) check->SetCaption(caption);
    };
    set_caption(kLong);
    QWidget* widget = WidgetOf(*control);
    EXPECT_GT(control->Width(), 200);
    EXPECT_EQ(widget->width(), control->Width());
    EXPECT_LE(TextFitWidth(*widget), widget->width()) << kLong;
    set_caption("");
    EXPECT_EQ(control->Width(), 40);
  }
}

// A row of buttons: the one that grows pushes those right of it aside, keeping the gaps, and
// the panel and form grow to hold them; the buttons return once the text shrinks.
TEST_F(QtTextFitTest, AGrownControlPushesItsRowAsideAndTheFormGrows) {
  form_->SetClientSize(260, 100);
  auto* panel = new TPanel(form_.get());
  panel->SetHeight(41);
  panel->SetAlign(alBottom);
  panel->SetParent(form_.get());
  auto* first = new TButton(form_.get());
  auto* second = new TButton(form_.get());
  auto* third = new TButton(form_.get());
  auto* below = new TButton(form_.get());
  int left = 8;
  for (TButton* button : {first, second, third}) {
    button->SetCaption("Ok");
    button->SetBounds(left, 8, 75, 25);
    button->SetParent(panel);
    left += 83;
  }
  below->SetCaption("Ok");
  below->SetBounds(91, 50, 75, 25);
  below->SetParent(form_.get());
  first->SetCaption(kLong);
  const int grown = first->Width() - 75;
  ASSERT_GT(grown, 100);
  EXPECT_EQ(second->Left(), 91 + grown);
  EXPECT_EQ(third->Left(), 174 + grown);
  EXPECT_EQ(below->Left(), 91);  // another row
  EXPECT_EQ(form_->Width(), 257 + grown);  // the margin right as wide as the one left
  EXPECT_EQ(panel->Width(), form_->Width());
  EXPECT_EQ(WidgetOf(*third)->geometry().right() + 1, third->Left() + 75);
  first->SetCaption("Ok");
  EXPECT_EQ(second->Left(), 91);
  EXPECT_EQ(third->Left(), 174);
  EXPECT_EQ(form_->Width(), 260);
}

// A column of labels beside a column of edits: the edits of every row move as far as the widest
// label grew, so that they stay in line.
TEST_F(QtTextFitTest, AGrownLabelMovesTheColumnRightOfItInEveryRow) {
  TEdit* edits[3];
  TLabel* labels[3];
  for (int row = 0; row < 3; ++row) {
    labels[row] = Make<TLabel>(8, 10 + 30 * row, 60, 17);
    labels[row]->SetCaption("Name");
    edits[row] = Make<TEdit>(80, 8 + 30 * row, 200, 21);
  }
  labels[1]->SetCaption("A label far longer than its column");
  const int grown = labels[1]->Width() - 60;
  ASSERT_GT(grown, 0);
  for (TEdit* edit : edits) EXPECT_EQ(edit->Left(), 80 + grown);
  EXPECT_EQ(labels[0]->Left(), 8);
  EXPECT_EQ(labels[2]->Left(), 8);
  labels[1]->SetCaption("Name");
  for (TEdit* edit : edits) EXPECT_EQ(edit->Left(), 80);
}

// A page control shows every tab whole: it and its window grow to the tab row's width.
TEST_F(QtTextFitTest, APageControlGrowsToShowEveryTabWhole) {
  auto* pages = new TPageControl(form_.get());
  pages->SetAlign(alClient);
  pages->SetParent(form_.get());
  const std::string captions[] = {"&Object description", "&What is the Object Inspector?", kLong};
  for (const std::string& caption : captions) {
    auto* page = new TTabSheet(form_.get());
    page->SetCaption(caption);
    page->SetPageControl(pages);
  }
  auto* tabs = WidgetOf(*pages)->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_GT(form_->Width(), 400);
  EXPECT_LE(TextFitWidth(*tabs), tabs->width());
}

// A page control whose tabs scroll needs only its widest tab: many pages leave the window as it
// is, and each tab fits when scrolled into sight.
TEST_F(QtTextFitTest, APageControlWhoseTabsScrollNeedsOnlyItsWidestTab) {
  const int width = form_->Width();
  auto* pages = new TPageControl(form_.get());
  pages->ScrollTabs = true;
  pages->SetAlign(alClient);
  pages->SetParent(form_.get());
  for (int group = 0; group < 32; ++group) {
    auto* page = new TTabSheet(form_.get());
    page->SetCaption(std::to_string(group * 8 + 1) + ".." + std::to_string(group * 8 + 8) +
                     " (Group " + std::to_string(group) + ")");
    page->SetPageControl(pages);
  }
  auto* tabs = WidgetOf(*pages)->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(form_->Width(), width);
  EXPECT_LE(TextFitWidth(*tabs), tabs->width());
  EXPECT_GT(tabs->sizeHint().width(), tabs->width());  // the row itself does not fit
}

// A page whose label needs more than the page control gives it: the control grows by as much,
// placed by coordinates or aligned at the top of a dialog, and settles there; its width was once
// both what the grown page asked and, the page then fitting, the width set, without end.
TEST_F(QtTextFitTest, APageControlGrowsOnceForAPageThatNeedsMoreAndBackWhenItFits) {
  form_->Hide();
  form_->SetBorderStyle(bsDialog);
  form_->Show();
  for (TAlign align : {alNone, alTop}) {
    auto* pages = Make<TPageControl>(8, 8, 300, 200);
    pages->SetAlign(align);
    auto* page = new TTabSheet(form_.get());
    page->SetCaption("General");
    page->SetPageControl(pages);
    auto* label = new TLabel(form_.get());
    label->SetBounds(8, 8, 60, 17);
    label->SetParent(page);
    label->SetCaption(kLong + kLong);
    const int given = align == alNone ? 300 : 400;
    EXPECT_GT(label->Width(), given) << align;
    EXPECT_EQ(pages->Width(), label->Width() + 16 + 8) << align;  // the label's and page's margins
    EXPECT_EQ(WidgetOf(*page)->width(), label->Width() + 16) << align;
    EXPECT_GE(WidgetOf(*form_)->width(), pages->Left() + pages->Width()) << align;
    label->SetCaption("Name");
    EXPECT_EQ(pages->Width(), given) << align;
    delete pages;
    form_->SetClientSize(400, 300);
  }
}

// A radio button whose caption needs more than its group gives it widens the group.
TEST_F(QtTextFitTest, ARadioGroupGrowsForItsWidestButton) {
  auto* group = Make<TRadioGroup>(8, 8, 120, 80);
  group->Items().Add("Off");
  group->Items().Add(kLong);
  EXPECT_GE(group->Buttons(1)->Width(), TextFitWidth(*WidgetOf(*group->Buttons(1))));
  const TRadioButton& widest = *group->Buttons(1);
  EXPECT_EQ(group->Width(), widest.Left() + widest.Width() + widest.Left());  // equal margins
}

// A group whose caption its font makes taller than designed moves its contents below the
// caption, grows by as much and pushes what lies below it down, in every column, and the form
// grows; what lies beside it stays. A smaller font moves everything back.
TEST_F(QtTextFitTest, AGroupsTallCaptionMovesItsContentsAndWhatLiesBelowDown) {
  auto* group = Make<TGroupBox>(8, 8, 200, 80);
  group->SetCaption("Digital Control Inputs");
  auto* inside = new TLabel(form_.get());
  inside->SetBounds(12, 24, 100, 30);  // higher than its text needs
  inside->SetParent(group);
  inside->SetCaption("In use:");
  auto* beside = Make<TButton>(300, 8, 75, 25);
  auto* below = Make<TButton>(8, 100, 75, 25);
  auto* below_beside = Make<TButton>(300, 100, 75, 25);
  const auto tops = [&] {
    return std::vector<int>{inside->Top(), beside->Top(), below->Top(), below_beside->Top(),
                            group->Height(), form_->ClientHeight()};
  };
  const auto moved_by = [](int shift) {
    return std::vector<int>{24 + shift, 8, 100 + shift, 100 + shift, 80 + shift, 300 + shift};
  };
  const auto shift = [group] { return group->ClientRect().Top - TGroupBox::kCaptionHeight; };
  const TFont desktop = group->Font();
  const int desktop_shift = shift();
  EXPECT_GE(desktop_shift, 0);
  EXPECT_EQ(tops(), moved_by(desktop_shift));
  TFont large = desktop;
  large.Size = 30;
  group->SetFont(large);
  const int large_shift = shift();
  ASSERT_GT(large_shift, desktop_shift);
  EXPECT_EQ(tops(), moved_by(large_shift));
  EXPECT_GE(WidgetOf(*inside)->y(), WidgetOf<QGroupBox>(*group)->contentsRect().top());
  group->SetFont(desktop);
  EXPECT_EQ(tops(), moved_by(desktop_shift));
}

TEST_F(QtTextFitTest, AToolButtonWithoutAPictureShowsItsWholeCaptionAndMovesTheNextOnes) {
  auto* images = new TImageList(form_.get());
  images->Add("document-open");
  images->Add("no-such-icon-in-any-theme");
  auto* bar = new TToolBar(form_.get());
  bar->SetImages(images);
  bar->SetParent(form_.get());
  TToolButton* buttons[3];
  for (int i = 0; i < 3; ++i) {
    buttons[i] = new TToolButton(form_.get());
    buttons[i]->SetCaption("Show Details");
    buttons[i]->SetHint("Details");
    buttons[i]->SetParent(bar);
  }
  buttons[0]->SetImageIndex(0);
  buttons[1]->SetImageIndex(1);  // the theme has no such picture
  auto* pictured = WidgetOf<QToolButton>(*buttons[0]);
  EXPECT_EQ(pictured->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_EQ(pictured->toolTip(), "Details");
  EXPECT_EQ(buttons[0]->Width(), bar->ButtonWidth);
  for (TToolButton* captioned : {buttons[1], buttons[2]}) {
    auto* widget = WidgetOf<QToolButton>(*captioned);
    EXPECT_EQ(widget->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_GE(widget->width(), widget->fontMetrics().horizontalAdvance("Show Details"));
  }
  EXPECT_EQ(buttons[2]->Left(), buttons[1]->Left() + buttons[1]->Width());
}

TEST_F(QtTextFitTest, AColumnShownIsNeverNarrowerThanItsCaptionAndAHiddenOneStaysHidden) {
  auto* list = Make<TListView>(8, 8, 380, 200);
  list->AddColumn("Raw Data", 20);
  list->AddColumn("Hidden", 0);
  list->AddColumn("Name", 150);
  auto* widget = WidgetOf<QTreeWidget>(*list);
  EXPECT_EQ(widget->columnWidth(0), HeaderFitWidth(*widget->header(), 0));
  EXPECT_GT(widget->columnWidth(0), 20);
  EXPECT_EQ(widget->columnWidth(1), 0);
  EXPECT_EQ(widget->columnWidth(2), 150);
  EXPECT_EQ(list->Column(0).Width, 20);  // the width the model keeps
}

// A check box whose font makes its text taller than designed grows, and pushes the row below it
// down; the row comes back with the font.
TEST_F(QtTextFitTest, ATextTallerThanItsControlGrowsItAndPushesTheRowBelowDown) {
  auto* check = Make<TCheckBox>(8, 8, 120, 30);
  check->SetCaption("Enable");
  auto* below = Make<TEdit>(8, 45, 120, 30);
  EXPECT_EQ(check->Height(), 30);
  const TFont desktop = check->Font();
  TFont large = desktop;
  large.Size = 30;
  check->SetFont(large);
  EXPECT_EQ(check->Height(), TextFitHeight(*WidgetOf(*check)));
  ASSERT_GT(check->Height(), 30);
  EXPECT_EQ(below->Top(), 45 + check->Height() - 30);
  EXPECT_EQ(form_->ClientHeight(), 300 + check->Height() - 30);
  check->SetFont(desktop);
  EXPECT_EQ(check->Height(), 30);
  EXPECT_EQ(below->Top(), 45);
}

// The tree beside a window's view: its pane, narrower than the nodes in a larger font, grows with
// them as they come and open, whether their rows fill the tree or its scroll bar shows, so that
// no node shows cut; the window keeps its size, the view beside the tree giving way.
TEST_F(QtTextFitTest, ATreesPaneGrowsWithItsNodesAtALargerFontAndTheWindowKeepsItsSize) {
  for (const int nodes : {2, 40}) {
    form_->SetClientSize(600, 300);
    auto* pane = new TPanel(form_.get());
    pane->SetWidth(100);
    pane->SetAlign(alLeft);
    pane->SetParent(form_.get());
    auto* tree = new TTreeView(form_.get());
    tree->SetAlign(alClient);
    tree->SetParent(pane);
    auto* splitter = new TSplitter(form_.get());
    splitter->SetParent(form_.get());
    auto* view = new TPanel(form_.get());
    view->SetAlign(alClient);
    view->SetParent(form_.get());
    TFont large = tree->Font();
    large.Size = large.Size * 3 / 2;
    tree->SetFont(large);
    TTreeNode* device = tree->AddChild(tree->AddChild(nullptr, "Project"), "Simulated drive");
    for (const char* item : {"Parameters", "Oscilloscopes"}) tree->AddChild(device, item);
    for (int i = 2; i < nodes; ++i) tree->AddChild(device, "Messages " + std::to_string(i));
    tree->Item(0)->SetExpanded(true);
    device->SetExpanded(true);
    device->SetText("Simulated drive on COM1 (SERVICE)");
    for (int pass = 0; pass < 3; ++pass) {  // the tree lays its rows out, the model answers
      QApplication::processEvents();
      Settle();
    }
    auto* widget = WidgetOf<QTreeWidget>(*tree);
    EXPECT_GT(pane->Width(), 100) << nodes;
    EXPECT_EQ(widget->verticalScrollBar()->isVisible(), nodes > 2) << nodes;
    for (QTreeWidgetItemIterator item(widget); *item; ++item) {
      const QModelIndex index = widget->indexFromItem(*item);
      EXPECT_EQ(CutCellText(*widget, index), QString()) << nodes;
    }
    EXPECT_EQ(form_->ClientWidth(), 600) << nodes;
    EXPECT_EQ(view->Left(), splitter->Left() + splitter->Width()) << nodes;
    delete view;
    delete splitter;
    delete pane;
  }
}

// An address edit shows each octet whole, its dots between them, however large their font.
TEST_F(QtTextFitTest, AnAddressEditShowsEveryOctetWholeAndGrowsWithItsFont) {
  auto* address = new TIP4Edit(form_.get());
  address->SetPosition(8, 8);
  address->SetSize(21, 115);
  address->SetParent(form_.get());
  address->SetAddress(0xC0A80007);
  TFont large = address->Octet(0)->Font();
  large.Size = 20;
  for (int i = 0; i < TIP4Edit::kOctets; ++i) address->Octet(i)->SetFont(large);
  QWidget* panel = WidgetOf(*address);
  for (int i = 0; i < TIP4Edit::kOctets; ++i) {
    auto* octet = WidgetOf<QLineEdit>(*address->Octet(i));
    EXPECT_GE(octet->width(), EditWidth(*octet, "255")) << i;
    EXPECT_GE(octet->height(), TextFitHeight(*octet)) << i;
    EXPECT_TRUE(panel->rect().contains(octet->geometry())) << i;
    if (i > 0) {
      EXPECT_GE(octet->x(), WidgetOf(*address->Octet(i - 1))->geometry().right()) << i;
    }
  }
}

// Captioned tool buttons that pass the bar's edge wrap into a row below: the bar grows in
// height, and its window keeps its width.
TEST_F(QtTextFitTest, AToolBarWrapsTheButtonsThatPassItsEdge) {
  form_->SetClientSize(240, 100);
  auto* bar = new TToolBar(form_.get());
  bar->SetParent(form_.get());
  std::vector<TToolButton*> buttons;
  for (const char* caption : {"Read Variable", "Write Variable", "Read All", "Remove"}) {
    auto* button = new TToolButton(form_.get());
    button->SetCaption(caption);
    button->SetParent(bar);
    buttons.push_back(button);
  }
  EXPECT_EQ(form_->ClientWidth(), 240);
  EXPECT_GT(bar->Height(), 2 * bar->ButtonHeight);
  EXPECT_GT(buttons.back()->Top(), buttons.front()->Top());
  for (const TToolButton* button : buttons) {
    EXPECT_LE(button->Left() + button->Width(), bar->Width()) << button->Caption();
    EXPECT_LE(button->Top() + button->Height(), bar->Height()) << button->Caption();
  }
}

// The panel at the bottom that holds a status bar grows to the height of its text.
TEST_F(QtTextFitTest, AStatusBarMakesThePanelThatHoldsItAsHighAsItsText) {
  auto* panel = new TPanel(form_.get());
  panel->SetHeight(4);
  panel->SetAlign(alBottom);
  panel->SetParent(form_.get());
  auto* status = new TStatusBar(form_.get());
  status->AddPanel(30);
  status->AddPanel(50);
  status->SetAlign(alClient);
  status->SetParent(panel);
  status->SetPanelText(0, "Parameters");
  auto* text = WidgetOf(*status)->findChildren<QLabel*>().value(0);
  ASSERT_NE(text, nullptr);
  EXPECT_GE(panel->Height(), text->sizeHint().height());
  EXPECT_EQ(panel->Top() + panel->Height(), form_->ClientHeight());
  EXPECT_GE(text->width(), TextFitWidth(*text));
}

}  // namespace
}  // namespace tav
