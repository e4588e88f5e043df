/*
 * Exercises the filter editor, whose list view shows a TDebugFilterList and whose buttons change
 * that same list. Each change is checked twice: in the row shown and in the filter list or its
 * verdict. Adding, inserting and editing open the filter dialog, so a script for it must be
 * registered before the click. Order matters throughout, because a later matching filter overrides
 * an earlier one.
 */
#include "runtime/forms/filter_editor.h"

#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/controls/radio_button.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

// Fills the filter dialog as the user would and clicks OK.
std::function<void(TForm&)> EnterFilter(const std::string& description, const std::string& code,
                                        const std::string& mask, int action) {
  // The script runs later, inside the modal dialog, so it captures copies: the strings passed in
  // may be gone by then. The cast holds only for the filter dialog, so the result must be used
  // with that dialog's expectation alone.
  return [=](TForm& form) {
    auto& dialog = static_cast<TFilterDialog&>(form);
    dialog.DescriptionEdit->UserEditText(description);
    dialog.CodeEdit->UserEditText(code);
    dialog.MaskEdit->UserEditText(mask);
    dialog.ActionGroup->Buttons(action)->UserClick();
    dialog.OKBtn->Click();
  };
}

// The editor is built on filters_ and declared after it, so the list exists before the editor and
// outlives it.
class FilterEditorTest : public testing::Test {
 protected:
  FilterEditorTest() {
    application_.SetDialogs(&dialogs_);
    editor_.Show();
  }
  ~FilterEditorTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  // Gives the four columns in order: description, code, mask, action. The index must be that of an
  // existing row.
  std::vector<std::string> Row(int index) const {
    const TListItem* item = editor_.FilterListView->Item(index);
    return {item->Caption(), item->SubItem(0), item->SubItem(1), item->SubItem(2)};
  }
  // The empty job gives HandleMessage something to handle. Tests call this before they look at
  // which buttons are enabled.
  void Idle() {
    application_.Post([] {});
    application_.HandleMessage();
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TDebugFilterList filters_;
  TFilterEditor editor_{nullptr, filters_};
};

TEST_F(FilterEditorTest, ListsTheFiltersWithHexadecimalCodesAndActionNames) {
  // A new filter list is not empty. It starts with an Allow whose mask 0000 matches every code,
  // followed by a Deny for 0103 and one for 0203, which win for those codes because they come
  // later.
  ASSERT_EQ(editor_.FilterListView->Count(), 3);
  EXPECT_EQ(Row(0),
            (std::vector<std::string>{"allow all debug messages", "0000", "0000", "Allow"}));
  EXPECT_EQ(Row(1), (std::vector<std::string>{"allow status request", "0103", "FFFF", "Deny"}));
  EXPECT_EQ(editor_.FilterListView->Column(3).Caption, "Action");
}

TEST_F(FilterEditorTest, InsertEditAndDeleteAreEnabledOnlyWithASelection) {
  Idle();
  EXPECT_TRUE(editor_.AddBtn->Enabled());
  EXPECT_FALSE(editor_.InsertBtn->Enabled());
  EXPECT_FALSE(editor_.EditBtn->Enabled());
  EXPECT_FALSE(editor_.DeleteBtn->Enabled());
  editor_.FilterListView->UserSelect({1}, 1);
  Idle();
  EXPECT_TRUE(editor_.InsertBtn->Enabled());
  EXPECT_TRUE(editor_.EditBtn->Enabled());
  EXPECT_TRUE(editor_.DeleteBtn->Enabled());
}

TEST_F(FilterEditorTest, AddAppendsAFilterThatTheLogUsesAtOnce) {
  dialogs_.ExpectModal("FilterDialog", EnterFilter("hide warnings", "1", "ffff", faDeny));
  editor_.AddBtn->Click();
  ASSERT_EQ(filters_.Filters().size(), 4u);
  EXPECT_EQ(Row(3), (std::vector<std::string>{"hide warnings", "0001", "FFFF", "Deny"}));
  // Code 1 was allowed by the first filter. The new one stands last and matches it exactly, so the
  // verdict changes with no further step.
  EXPECT_EQ(filters_.GetFilterAction(1), faDeny);
  EXPECT_EQ(editor_.FilterListView->ItemFocused()->Index(), 3);
}

TEST_F(FilterEditorTest, InsertPutsTheNewFilterBeforeTheSelectedOne) {
  editor_.FilterListView->UserSelect({1}, 1);
  dialogs_.ExpectModal("FilterDialog", [](TForm& form) {
    auto& dialog = static_cast<TFilterDialog&>(form);
    EXPECT_EQ(dialog.DescriptionEdit->Text(), "New Filter");  // reset before asking
    EXPECT_EQ(dialog.ActionGroup->ItemIndex(), faNone);
    dialog.OKBtn->Click();
  });
  // The new filter takes index 1 and becomes the selection, and the former row 1 moves to 2. The
  // dialog is confirmed untouched, which gives zeros for code and mask and the action None.
  editor_.InsertBtn->Click();
  EXPECT_EQ(Row(1), (std::vector<std::string>{"New Filter", "0000", "0000", "None"}));
  EXPECT_EQ(Row(2)[0], "allow status request");
  EXPECT_EQ(editor_.FilterListView->Selected()->Index(), 1);
}

TEST_F(FilterEditorTest, EditChangesTheSelectedFilterAndCancelKeepsIt) {
  editor_.FilterListView->UserSelect({2}, 2);
  dialogs_.ExpectModal("FilterDialog", [](TForm& form) {
    auto& dialog = static_cast<TFilterDialog&>(form);
    EXPECT_EQ(dialog.CodeEdit->Text(), "0203");
    EXPECT_EQ(dialog.MaskEdit->Text(), "FFFF");
    dialog.CancelBtn->Click();
  });
  editor_.EditBtn->Click();
  // Cancelling must leave the Deny for 0203 in place.
  EXPECT_EQ(filters_.Filters()[2].Action, faDeny);
  // Return in the list and a double click edit as well.
  dialogs_.ExpectModal("FilterDialog", EnterFilter("show responses", "203", "FFFF", faAllow));
  editor_.FilterListView->UserKeyDown(VK_RETURN, 0);
  EXPECT_EQ(Row(2), (std::vector<std::string>{"show responses", "0203", "FFFF", "Allow"}));
  // The typed "203" is shown padded as 0203, and the verdict for that code turns from Deny to
  // Allow.
  EXPECT_EQ(filters_.GetFilterAction(0x0203), faAllow);
  dialogs_.ExpectModal("FilterDialog", EnterFilter("x", "0", "0", faNone));
  // Row 2 is still selected after the edit by keyboard, so the double click edits it again.
  editor_.FilterListView->UserDblClick();
  EXPECT_EQ(Row(2)[0], "x");
}

TEST_F(FilterEditorTest, DeleteSelectsTheFilterAtTheSamePlaceOrTheNewLast) {
  // From three filters, deleting index 1 moves the third into its place, and the selection stays
  // at 1. Deleting that one leaves a single row, so the selection falls back to 0. The last
  // deletion empties the list.
  editor_.FilterListView->UserSelect({1}, 1);
  editor_.DeleteBtn->Click();
  ASSERT_EQ(filters_.Filters().size(), 2u);
  EXPECT_EQ(filters_.Filters()[1].Description, "allow status response");
  EXPECT_EQ(editor_.FilterListView->Selected()->Index(), 1);
  editor_.DeleteBtn->Click();
  EXPECT_EQ(editor_.FilterListView->Selected()->Index(), 0);
  editor_.DeleteBtn->Click();
  EXPECT_EQ(editor_.FilterListView->Count(), 0);
  // With the catch-all Allow gone too, an empty list gives no verdict.
  EXPECT_EQ(filters_.GetFilterAction(0), faNone);
}

}  // namespace
}  // namespace tav
