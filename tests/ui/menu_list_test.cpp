/*
 * Checks a list of menu entries that can be shown inside a menu it does not own, right behind an
 * anchor item. MenuListRequest with true puts the entries into the anchor's menu and with false
 * takes them out, while the list itself keeps them. The tests change the list through its own
 * calls and then compare its texts, or the captions of the menu around it. Errors are told by
 * exceptions whose messages are checked word for word.
 */
#include "ui/menu_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {
namespace {

// A menu with an entry before the anchor and one after it, as a window's Window menu has.
class MenuListTest : public testing::Test {
 protected:
  // Builds the menu in the order of construction: "Cascade" at index 0, the anchor at 1 and
  // "Arrange" at 2. The anchor gets no caption, so it is the empty string in the expected captions
  // below.
  MenuListTest() {
    window_menu_ = new TMenuItem(&menu_.Items());
    new TMenuItem(window_menu_);
    anchor_ = new TMenuItem(window_menu_);
    anchor_->SetVisible(false);
    new TMenuItem(window_menu_);
    window_menu_->Items(0)->SetCaption("Cascade");
    window_menu_->Items(2)->SetCaption("Arrange");
  }

  // Reads hidden items as well, which is why the invisible anchor appears in the result.
  static std::vector<std::string> Captions(const TMenuItem& parent) {
    std::vector<std::string> captions;
    for (int i = 0; i < parent.Count(); ++i) captions.push_back(parent.Items(i)->Caption());
    return captions;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < list_.Count(); ++i) texts.push_back(list_.Items(i)->Text());
    return texts;
  }

  TMainMenu menu_{nullptr};
  TMenuItem* window_menu_;
  TMenuItem* anchor_;
  // Declared after menu_, so it is destroyed first, while a menu it may still be attached to
  // exists.
  TMenuList list_{nullptr};
};

TEST_F(MenuListTest, ASortedListOrdersByTextWithoutRegardToCaseAndKeepsEqualTexts) {
  list_.Sorted = true;
  // "beta" comes last and equals "Beta" but for case. It goes in at index 1, ahead of the equal
  // entry, and both stay.
  for (const char* text : {"Beta", "alpha", "Gamma", "beta"}) list_.Add(text, nullptr);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"alpha", "beta", "Beta", "Gamma"}));
}

TEST_F(MenuListTest, AnUnsortedListAppends) {
  for (const char* text : {"Beta", "alpha", "Gamma"}) list_.Add(text, nullptr);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Beta", "alpha", "Gamma"}));
}

TEST_F(MenuListTest, InsertTakesIndexesUpToTheCount) {
  list_.Insert(0, "a", nullptr);
  list_.Insert(1, "b", nullptr);  // the count: appends
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b"}));
  // With two entries the valid indexes are 0 to 2, so 3 and -1 lie just outside at either end. The
  // count afterwards shows that a refused insert leaves no entry behind.
  for (int index : {3, -1}) {
    try {
      list_.Insert(index, "c", nullptr);
      ADD_FAILURE() << index;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "TMenuList.Insert: index out of range");
    }
  }
  EXPECT_EQ(list_.Count(), 2);
}

TEST_F(MenuListTest, ThirtySixNumberedEntriesTakeTheHotKeysOneToZAndTwoBlanksAfter) {
  // Nine digits and 26 letters give 35 hot keys: indexes 0 to 8 take 1 to 9, index 9 takes A and
  // index 34 takes Z. Index 35 is the first without one, and two blanks stand in its place.
  for (int i = 0; i < 36; ++i) list_.Add(Format("W%d", i), nullptr);
  list_.SetNumbered(true);
  EXPECT_EQ(list_.Items(0)->Caption(), "&1 W0");
  EXPECT_EQ(list_.Items(8)->Caption(), "&9 W8");
  EXPECT_EQ(list_.Items(9)->Caption(), "&A W9");
  EXPECT_EQ(list_.Items(34)->Caption(), "&Z W34");
  EXPECT_EQ(list_.Items(35)->Caption(), "  W35");
  // W35 moves from index 35 to 34 and so gains the Z it lacked before.
  list_.Delete(0);  // numbered anew
  EXPECT_EQ(list_.Items(0)->Caption(), "&1 W1");
  EXPECT_EQ(list_.Items(34)->Caption(), "&Z W35");
  list_.SetNumbered(false);
  EXPECT_EQ(list_.Items(0)->Caption(), "W1");
}

TEST_F(MenuListTest, AttachedEntriesFollowTheAnchorAndChangesShowInTheMenu) {
  list_.Add("one", nullptr);
  list_.MenuListRequest(*anchor_, true);
  EXPECT_EQ(Captions(*window_menu_), (std::vector<std::string>{"Cascade", "", "one", "Arrange"}));
  list_.Add("two", nullptr);
  // Index 0 of the list is index 2 of the menu, behind "Cascade" and the anchor.
  list_.Insert(0, "zero", nullptr);
  EXPECT_EQ(Captions(*window_menu_),
            (std::vector<std::string>{"Cascade", "", "zero", "one", "two", "Arrange"}));
  list_.Delete(1);
  EXPECT_EQ(Captions(*window_menu_),
            (std::vector<std::string>{"Cascade", "", "zero", "two", "Arrange"}));
  // Releasing empties the menu of the entries but not the list, whose count stays 2.
  list_.MenuListRequest(*anchor_, false);
  EXPECT_EQ(Captions(*window_menu_), (std::vector<std::string>{"Cascade", "", "Arrange"}));
  EXPECT_EQ(list_.Anchor(), nullptr);
  EXPECT_EQ(list_.Count(), 2);
}

TEST_F(MenuListTest, AListInUseRefusesASecondMenuAndAForeignRelease) {
  TMainMenu other{nullptr};
  auto* other_anchor = new TMenuItem(&other.Items());
  list_.Add("one", nullptr);
  list_.MenuListRequest(*anchor_, true);
  try {
    list_.MenuListRequest(*other_anchor, true);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TMenuList.MenuListRequest: menu is already in use");
  }
  try {
    // A release must name the anchor that the list is attached to. Neither refused call changes
    // the menu, as the captions below show.
    list_.MenuListRequest(*other_anchor, false);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TMenuList.MenuListRequest: wrong insert menu item for release");
  }
  EXPECT_EQ(Captions(*window_menu_), (std::vector<std::string>{"Cascade", "", "one", "Arrange"}));
  list_.MenuListRequest(*anchor_, false);
  list_.MenuListRequest(*other_anchor, true);  // free again
  EXPECT_EQ(Captions(other.Items()), (std::vector<std::string>{"", "one"}));
  // The list outlives the local menu, so it is released while that menu's anchor still exists.
  list_.MenuListRequest(*other_anchor, false);
}

TEST_F(MenuListTest, AClickCallsTheHandlerWithTheEntryAndRemoveObjectTakesTheFirstOfIt) {
  TComponent first{nullptr};
  TComponent second{nullptr};
  list_.Add("first", &first);
  list_.Add("second", &second);
  list_.Add("again", &first);
  TComponent* clicked = nullptr;
  list_.OnClick = [&](TMenuListItem& item) { clicked = item.Object(); };
  list_.MenuListRequest(*anchor_, true);
  // Menu index 3 is the second entry: "Cascade", the anchor, "first", "second".
  window_menu_->Items(3)->Click();
  EXPECT_EQ(clicked, &second);
  // The object stands behind entries 0 and 2. One call removes entry 0 alone, and "again" stays.
  list_.RemoveObject(&first);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"second", "again"}));
  EXPECT_EQ(Captions(*window_menu_), (std::vector<std::string>{"Cascade", "", "second", "again",
                                                               "Arrange"}));
  list_.RemoveObject(&second);
  list_.RemoveObject(&second);  // no entry of it any more: nothing
  EXPECT_EQ(Texts(), (std::vector<std::string>{"again"}));
  list_.MenuListRequest(*anchor_, false);
}

TEST_F(MenuListTest, EntriesOfAFreedListLeaveTheMenuAndAFreedMenuLetsItsForeignEntriesGo) {
  {
    // The list dies while attached and has to take its entry out of the surviving menu.
    TMenuList list{nullptr};
    list.Add("gone", nullptr);
    list.MenuListRequest(*anchor_, true);
    EXPECT_EQ(window_menu_->Count(), 4);
  }
  EXPECT_EQ(Captions(*window_menu_), (std::vector<std::string>{"Cascade", "", "Arrange"}));
  list_.Add("kept", nullptr);
  {
    TMainMenu menu{nullptr};
    // Here the menu dies first. The entry belongs to the list, so it must survive with its parent
    // cleared instead of pointing to a freed item.
    list_.MenuListRequest(*new TMenuItem(&menu.Items()), true);
  }
  EXPECT_EQ(list_.Items(0)->Parent(), nullptr);
}

}  // namespace
}  // namespace tav
