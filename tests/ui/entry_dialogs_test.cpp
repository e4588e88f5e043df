/*
 * Drives the dialogs that ask for a number, a range or an entry of a list, through the same calls
 * that stand for a user's typing, focus moves and clicks. A function given to ExpectModal() acts
 * while the dialog is shown, and message boxes get their answers from the script, so both are
 * queued before the dialog runs. After each test the fixture checks that the script was followed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/application.h"
#include "ui/dialogs/btn_right_dlg.h"
#include "ui/dialogs/min_max_editor.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/dialogs/select_list_dlg.h"

namespace tav {
namespace {

class EntryDialogsTest : public testing::Test {
 protected:
  EntryDialogsTest() { application_.SetDialogs(&dialogs_); }
  // A message box that no test expected fails here too, so a case without a message also proves
  // that none was shown.
  void TearDown() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  TApplication application_;
  TScriptedDialogs dialogs_;
};

// The user types a number and moves the focus to OK, as the back end reports it.
void TypeAndLeave(TBtnRightDlg& dialog, int value) {
  // The field must have the focus before OK takes it, since the number is checked when the focus
  // leaves.
  dialog.ValueSpe->UserFocus();
  dialog.ValueSpe->UserSetValue(value);
  dialog.OKBtn->UserFocus();
}

TEST_F(EntryDialogsTest, TheNumberDialogForcesAValuePastALimitBackToIt) {
  struct Case {
    int typed;
    std::string message;  // "" when the number stands
    int shown;
  };
  // Both limits belong to the range: 16000 and 0 stand, while 20000 and -3 are replaced by the
  // nearer limit.
  const Case cases[] = {
      {20000, "Value is too large. Max value is 16000", 16000},
      {-3, "Value is too small. Min value is 0", 0},
      {16000, "", 16000},
      {0, "", 0},
  };
  TBtnRightDlg dialog(nullptr);
  for (const Case& c : cases) {
    // The upper limit comes before the lower one in the arguments.
    dialog.Init(1, 16000, 0, "Input number of values", "How many points do you wish to add?");
    if (!c.message.empty()) dialogs_.ExpectMessage(c.message, mrOk);
    TypeAndLeave(dialog, c.typed);
    EXPECT_EQ(dialog.GetValue(), c.shown) << c.typed;
    // After a correction the focus is back in the field, otherwise it has moved on to OK.
    EXPECT_EQ(dialog.ValueSpe->Focused(), !c.message.empty()) << c.typed;
  }
  EXPECT_EQ(dialog.Caption(), "Input number of values");
  EXPECT_EQ(dialog.LabelText->Caption(), "How many points do you wish to add?");
}

TEST_F(EntryDialogsTest, EnterInTheNumberFieldNeitherConfirmsNorChangesTheNumber) {
  TBtnRightDlg dialog(nullptr);
  dialog.Init(1, 100, 0, "Input number of values", "How many points do you wish to insert?");
  // The checks sit inside the function because the dialog is open only while it runs; without the
  // click on OK it would not be confirmed.
  dialogs_.ExpectModal("BtnRightDlg", [&](TForm&) {
    dialog.ValueSpe->UserFocus();
    dialog.ValueSpe->UserSetValue(7);
    EXPECT_TRUE(dialog.ValueSpe->UserKeyDown(VK_RETURN, 0));
    EXPECT_FALSE(dialog.ModalEnded());
    EXPECT_EQ(dialog.GetValue(), 7);
    dialog.OKBtn->Click();
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(dialog.GetValue(), 7);
}

// Fills the range editor's edits and presses OK; the result of the dialog. The message, when
// given, is answered with answer; a range refused keeps the dialog open (open_check then looks
// at it) until Cancel.
struct RangeEntry {
  std::string min_text;
  std::string max_text;
  std::string message;
  int answer = mrOk;
  // Empty when the range should be taken. Even a function that does nothing, [] {}, marks the
  // range as refused and has EditRange() cancel the dialog.
  std::function<void()> open_check;
};

int EditRange(TScriptedDialogs& dialogs, TMinMaxEditor& editor, const RangeEntry& entry) {
  // Runs inside ShowModal() below, so what it captures by reference is still alive then.
  dialogs.ExpectModal("MinMaxEditor", [&](TForm&) {
    editor.MinEdit->UserEditText(entry.min_text);
    editor.MaxEdit->UserEditText(entry.max_text);
    editor.OKButton->Click();
    if (!entry.open_check) return;
    EXPECT_FALSE(editor.ModalEnded());
    entry.open_check();
    editor.CancelButton->Click();
  });
  // Queued after the form, as the box appears only when OK is clicked within it.
  if (!entry.message.empty()) dialogs.ExpectMessage(entry.message, entry.answer);
  return editor.ShowModal();
}

TEST_F(EntryDialogsTest, TheRangeEditorTakesOnlyTwoNumbersInOrder) {
  TMinMaxEditor editor(nullptr);
  EXPECT_EQ(editor.BorderIcons, 0);  // closed by its buttons only
  // The third value is the actual position, which OK checks against the range entered.
  editor.SetValues(1, 2, 1.5);
  EXPECT_EQ(editor.MinEdit->Text(), "1");
  EXPECT_EQ(editor.MaxEdit->Text(), "2");

  EXPECT_EQ(EditRange(dialogs_, editor,
                      {"abc", "5", "\"abc\" is not a valid floating point value.", mrOk,
                       [&] { EXPECT_TRUE(editor.MinEdit->Focused()); }}),
            mrCancel);
  EXPECT_EQ(EditRange(dialogs_, editor,
                      {"1", "x5", "\"x5\" is not a valid floating point value.", mrOk,
                       [&] { EXPECT_TRUE(editor.MaxEdit->Focused()); }}),
            mrCancel);
  // The position 1.5 lies outside these numbers too, but only the wrong order is reported: a
  // second box would fail the check at the end.
  EXPECT_EQ(
      EditRange(dialogs_, editor, {"10", "5", "Min Value is larger than Max Value.", mrOk, [] {}}),
      mrCancel);
  EXPECT_EQ(editor.GetMinValue(), 1);  // a refused or cancelled range is not taken
  EXPECT_EQ(editor.GetMaxValue(), 2);

  // A range of a single point is in order, and the position 1.5 lies in it, so no message comes.
  EXPECT_EQ(EditRange(dialogs_, editor, {"1.5", "1.5", "", mrOk, {}}), mrOk);
  EXPECT_EQ(editor.GetMinValue(), 1.5);
  EXPECT_EQ(editor.GetMaxValue(), 1.5);
}

TEST_F(EntryDialogsTest, TheRangeEditorAsksWhenTheDriveWouldMoveToTheBorder) {
  TMinMaxEditor editor(nullptr);
  editor.SetUnits("inch");
  EXPECT_EQ(editor.MinUnitLabel->Caption(), "inch");
  EXPECT_EQ(editor.MaxUnitLabel->Caption(), "inch");
  // 150 is already outside -5 to 5, but SetValues() raises no message; the question comes with OK,
  // as 150 is above 100.
  editor.SetValues(-5, 5, 150);

  const std::string warning =
      "Actual Position out of defined range. Drive will move to the border.";
  EXPECT_EQ(EditRange(dialogs_, editor, {"0", "100", warning, mrCancel, [] {}}), mrCancel);
  EXPECT_EQ(editor.GetMaxValue(), 5);
  // With the warning accepted, the range is taken although the position stays outside it.
  EXPECT_EQ(EditRange(dialogs_, editor, {"0", "100", warning, mrOk, {}}), mrOk);
  EXPECT_EQ(editor.GetMinValue(), 0);
  EXPECT_EQ(editor.GetMaxValue(), 100);
}

TEST_F(EntryDialogsTest, TheListDialogGivesTheChosenEntryWithItsObject) {
  TSelectListDlg dialog(nullptr);
  EXPECT_EQ(dialog.Caption(), "Dialog");
  int first = 1;
  int second = 2;
  dialog.GetItems().AddObject("Motor", &first);
  dialog.GetItems().AddObject("Controller", &second);
  dialogs_.ExpectModal("SelectListDlg", [&](TForm&) {
    dialog.ListBox->UserSelect(1);
    dialog.OKBtn->Click();
  });
  ASSERT_TRUE(dialog.Execute());
  // The objects are addresses of the local numbers, so comparing pointers tells which entry was
  // chosen.
  EXPECT_EQ(dialog.GetItems().Objects(dialog.GetItemIndex()), &second);
  dialogs_.ExpectModal("SelectListDlg", [&](TForm&) { dialog.CancelBtn->Click(); });
  EXPECT_FALSE(dialog.Execute());
}

TEST_F(EntryDialogsTest, TheSelectionDialogTakesADoubleClickAndRefusesOkWithoutAChoice) {
  TSelectListDlg dialog(nullptr);
  dialog.GetItems().Add("Motor");
  dialog.GetItems().Add("Controller");
  dialogs_.ExpectModal("SelectListDlg", [&](TForm&) {
    dialog.ListBox->UserDblClick();  // on no entry
    dialog.OKBtn->Click();
    EXPECT_FALSE(dialog.ModalEnded());
    dialog.ListBox->UserSelect(1);
    // No click on OK follows: the double click on an entry alone confirms the dialog.
    dialog.ListBox->UserDblClick();
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.GetItemIndex(), 1);
}

}  // namespace
}  // namespace tav
