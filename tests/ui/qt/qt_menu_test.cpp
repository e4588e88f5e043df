// The Qt menu as its entries come, change and go: a submenu makes its actions when it opens, and
// a change reaches only the actions of the entries it touched.
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <string>
#include <vector>

#include "tests/ui/qt/qt_fixture.h"
#include "ui/menu.h"
#include "ui/menu_list.h"

namespace tav {
namespace {

// The form gets its menu once &File and &Window are built, and only then is its QMenuBar looked
// up; &File is action 0 of the bar, &Window action 1.
class QtMenuTest : public test::QtFixture {
 protected:
  QtMenuTest() {
    file_ = Entry(menu_->Items(), "&File");
    open_ = Entry(*file_, "&Open");
    save_ = Entry(*file_, "&Save");
    Entry(*Entry(menu_->Items(), "&Window"), "&Cascade");
    form_->SetMenu(menu_);
    bar_ = WidgetOf(*form_)->findChild<QMenuBar*>();
  }

  static TMenuItem* Entry(TMenuItem& parent, const std::string& caption) {
    auto* item = new TMenuItem(&parent);
    item->SetCaption(caption);
    return item;
  }
  // The menu of the menu bar's entry at index, opened as the user opens it.
  QMenu* Opened(int index) {
    QMenu* menu = bar_->actions().at(index)->menu();
    // popup() returns at once, unlike exec(), so the test can close the menu itself; the actions
    // made on opening stay for it to look at.
    menu->popup(QPoint(0, 0));
    menu->close();
    return menu;
  }
  static std::vector<std::string> Texts(const QWidget& menu) {
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions()) {
      texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    }
    return texts;
  }

  // Initialized after the base class and before the constructor's body, so form_ already exists
  // here and the body can fill menu_.
  TMainMenu* menu_ = new TMainMenu(form_.get());
  TMenuItem* file_ = nullptr;
  TMenuItem* open_ = nullptr;
  TMenuItem* save_ = nullptr;
  QMenuBar* bar_ = nullptr;
};

TEST_F(QtMenuTest, ASubmenuMakesItsEntriesWhenItFirstOpens) {
  QMenu* file = bar_->actions().at(0)->menu();
  ASSERT_NE(file, nullptr);
  // The QMenu exists before it opens, but without actions.
  EXPECT_TRUE(file->actions().empty());
  Entry(*file_, "&Close");  // while it was never open
  Opened(0);
  EXPECT_EQ(Texts(*file), (std::vector<std::string>{"&Open", "&Save", "&Close"}));
}

TEST_F(QtMenuTest, EntriesThatComeAndGoLeaveTheOtherActionsAsTheyAre) {
  QMenu* file = Opened(0);
  // Lists of pointers: comparing them later shows that the bar kept the same QAction objects, not
  // merely equal texts.
  const QList<QAction*> bar_before = bar_->actions();
  QAction* save = file->actions().at(1);
  Entry(*file_, "&Close");
  auto* recent = new TMenuList(form_.get());
  recent->Add("first.tvk", nullptr);
  recent->Add("second.tvk", nullptr);
  // The list's two entries go in right after &Open, so &Save moves from index 1 to 3.
  recent->MenuListRequest(*open_, true);
  AddMenuItem(*file_, nullptr);  // a separator
  EXPECT_EQ(Texts(*file), (std::vector<std::string>{"&Open", "first.tvk", "second.tvk", "&Save",
                                                    "&Close", "-"}));
  // The same pointer as before, so the action was moved along and not made anew.
  EXPECT_EQ(file->actions().at(3), save);
  recent->MenuListRequest(*open_, false);
  delete open_;
  EXPECT_EQ(Texts(*file), (std::vector<std::string>{"&Save", "&Close", "-"}));
  EXPECT_EQ(file->actions().at(0), save);
  EXPECT_EQ(bar_->actions(), bar_before);
}

TEST_F(QtMenuTest, AnEntryBecomesASubmenuWithItsFirstEntryAndAPlainEntryWithoutOne) {
  QMenu* file = Opened(0);
  QAction* open = file->actions().at(0);
  TMenuItem* recent = Entry(*save_, "&Recent");
  // Looked up again by index, since only the action of &Open must stay the same object when &Save
  // becomes a submenu.
  QMenu* save = file->actions().at(1)->menu();
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(file->actions().at(0), open);
  save->popup(QPoint(0, 0));
  save->close();
  EXPECT_EQ(Texts(*save), (std::vector<std::string>{"&Recent"}));
  // With its only entry gone &Save is plain again; the QMenu in save is not used past this point.
  delete recent;
  EXPECT_EQ(file->actions().at(1)->menu(), nullptr);
  EXPECT_EQ(Texts(*file), (std::vector<std::string>{"&Open", "&Save"}));
}

TEST_F(QtMenuTest, AChangedEntryShowsItsNewCaptionAndState) {
  QMenu* file = Opened(0);
  // The actions exist since Opened(0), so the changes must reach them without another opening.
  save_->SetCaption("Save &As");
  save_->SetEnabled(false);
  EXPECT_EQ(file->actions().at(1)->text(), "Save &As");
  EXPECT_FALSE(file->actions().at(1)->isEnabled());
  file_->SetCaption("&Project");
  EXPECT_EQ(bar_->actions().at(0)->text(), "&Project");
}

TEST_F(QtMenuTest, ChoosingAnEntryAddedLaterClicksIt) {
  Opened(0);
  TMenuItem* close = Entry(*file_, "&Close");
  int clicked = 0;
  close->OnClick = [&](TComponent&) { ++clicked; };
  // &Open and &Save hold 0 and 1, so the new entry is at 2; trigger() runs OnClick before it
  // returns.
  bar_->actions().at(0)->menu()->actions().at(2)->trigger();
  EXPECT_EQ(clicked, 1);
}

}  // namespace
}  // namespace tav
