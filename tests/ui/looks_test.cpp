// The looks a window's controls take from the model: hints, cursors, window states and sizes,
// icons, and the standard edit commands with the short cuts that reach them.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "runtime/clipboard.h"
#include "ui/action_list.h"
#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/panel.h"
#include "ui/controls/tool_bar.h"
#include "ui/edit_action.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/wait_cursor.h"

namespace tav {
namespace {

// Gives each test an application and a form that is not shown; the application is constructed
// first and destroyed last.
class LooksTest : public testing::Test {
 protected:
  // Makes form_ both the owner and the parent. Tests that need the two to differ create their
  // controls by hand.
  template <typename Control>
  Control* Make() {
    auto* control = new Control(&form_);
    control->SetParent(&form_);
    return control;
  }

  TApplication application_;
  TForm form_{nullptr};
};

TEST_F(LooksTest, EveryControlKeepsItsHint) {
  auto* button = Make<TButton>();
  EXPECT_EQ(button->Hint(), "");
  button->SetHint("Change color");
  EXPECT_EQ(button->Hint(), "Change color");
}

TEST_F(LooksTest, AListHintsItsChosenTextOnlyWhenItIsLong) {
  auto* combo = Make<TComboBox>();
  combo->Items().Add(std::string(26, 'a'));
  combo->Items().Add(std::string(27, 'b'));
  combo->SetItemIndex(1);
  // The limit is inclusive: 27 characters get a hint and 26 do not. The second call must also
  // clear the hint the first one left, or the short text would show the long one's.
  HintLongText(*combo, 27);
  EXPECT_EQ(combo->Hint(), std::string(27, 'b'));
  combo->SetItemIndex(0);
  HintLongText(*combo, 27);
  EXPECT_EQ(combo->Hint(), "");
}

TEST_F(LooksTest, AToolButtonTakesItsActionsHintUnlessItHasOneOfItsOwn) {
  auto* actions = new TActionList(&form_);
  auto* action = new TAction(actions);
  action->SetHint("Read All Variables Cycled");
  auto* bar = Make<TToolBar>();
  auto* linked = new TToolButton(&form_);
  linked->SetParent(bar);
  linked->SetAction(action);
  auto* own = new TToolButton(&form_);
  own->SetParent(bar);
  own->SetAction(action);
  // Set after the action was linked, so it replaces the hint taken from the action. From then on,
  // changes of the action must not overwrite it, whichever property they concern.
  own->SetHint("Read All Variables Cyclically");
  action->SetEnabled(false);  // the action tells its clients again
  action->SetHint("Read cycled");
  EXPECT_EQ(linked->Hint(), "Read cycled");
  EXPECT_EQ(own->Hint(), "Read All Variables Cyclically");
}

TEST_F(LooksTest, AWaitCursorShowsTheHourglassUntilItsScopeEndsAlsoByAnException) {
  EXPECT_EQ(application_.Cursor(), crDefault);
  {
    TWaitCursor wait;
    EXPECT_EQ(application_.Cursor(), crHourGlass);
    {
      // The end of an inner wait must not restore the default cursor while an outer one is still
      // running.
      TWaitCursor nested;
    }
    EXPECT_EQ(application_.Cursor(), crHourGlass);  // the outer wait still runs
  }
  EXPECT_EQ(application_.Cursor(), crDefault);
  // Unwinding destroys the wait before the exception is caught, so the cursor is back by the time
  // of the check below.
  EXPECT_THROW(
      {
        TWaitCursor wait;
        throw std::runtime_error("the drive did not answer");
      },
      std::runtime_error);
  EXPECT_EQ(application_.Cursor(), crDefault);
}

TEST_F(LooksTest, AWaitMovedIntoAFieldLastsUntilTheFieldLetsItGo) {
  std::optional<TWaitCursor> pending;
  {
    TWaitCursor wait;
    // After the move the local object no longer holds the wait, so its destructor at the end of
    // the block must leave the hourglass alone. Only the reset of the field ends it.
    pending = std::move(wait);  // the request went out; its answer ends the wait
  }
  EXPECT_EQ(application_.Cursor(), crHourGlass);
  pending.reset();
  EXPECT_EQ(application_.Cursor(), crDefault);
}

TEST_F(LooksTest, AWaitOverAControlGivesBackTheCursorItHadBefore) {
  auto* panel = Make<TPanel>();
  // A cursor other than the default, to tell giving back the earlier one from merely resetting it.
  panel->SetCursor(crCross);
  {
    TWaitCursor wait(*panel);
    EXPECT_EQ(panel->Cursor(), crHourGlass);
    EXPECT_EQ(application_.Cursor(), crDefault);  // the rest of the program stays usable
  }
  EXPECT_EQ(panel->Cursor(), crCross);
}

TEST_F(LooksTest, AFormKeepsItsWindowStateBorderIconsMinimumSizeAndIcon) {
  EXPECT_EQ(form_.WindowState(), wsNormal);
  EXPECT_EQ(form_.BorderIcons, biSystemMenu | biMinimize | biMaximize);
  EXPECT_EQ(form_.Icon(), "");
  form_.SetWindowState(wsMaximized);
  form_.SetMinSize(325, 244);
  form_.SetIcon("document-properties");
  EXPECT_EQ(form_.WindowState(), wsMaximized);
  EXPECT_EQ(form_.Icon(), "document-properties");
  form_.UserWindowState(wsNormal);  // the user restored it
  EXPECT_EQ(form_.WindowState(), wsNormal);
  // Each direction is limited on its own: the width of 200 is raised to the minimum of 325, while
  // 500 is above the minimum height of 244 and stays.
  form_.UserResize(200, 500);  // narrower than allowed
  EXPECT_EQ(form_.Width(), 325);
  EXPECT_EQ(form_.Height(), 500);
}

// Adds a focused edit field and the four standard edit actions, which the tests reach through
// their short cuts as a user would.
class EditCommandTest : public LooksTest {
 protected:
  EditCommandTest() {
    form_.Show();
    edit_ = Make<TEdit>();
    edit_->SetText("Default setup");
    edit_->SetFocus();
    // Attached after the text is set, so the count covers only what the tests change themselves.
    edit_->OnChange = [this](TComponent&) { ++changes_; };
  }
  // Runs the command by its short cut in the focused edit field; true when it ran.
  bool Press(TEditCommand command) {
    // The stored short cut holds key and modifiers in one number; it is split again because
    // UserKeyDown takes them separately.
    const uint16_t short_cut = action_[command]->ShortCut;
    return edit_->UserKeyDown(ShortCutKey(short_cut), ShortCutShift(short_cut));
  }

  TActionList* actions_ = new TActionList(&form_);
  // Indexed by the command itself, so the order here must follow the values of ecCut, ecCopy,
  // ecPaste and ecDelete.
  TEditAction* action_[4] = {new TEditAction(actions_, ecCut), new TEditAction(actions_, ecCopy),
                             new TEditAction(actions_, ecPaste),
                             new TEditAction(actions_, ecDelete)};
  TEdit* edit_ = nullptr;
  int changes_ = 0;
};

TEST_F(EditCommandTest, TheStandardCommandsHaveTheirCaptionsAndShortCuts) {
  EXPECT_EQ(action_[ecCut]->ShortCut, KeyShortCut('X', ssCtrl));
  EXPECT_EQ(action_[ecCopy]->ShortCut, KeyShortCut('C', ssCtrl));
  EXPECT_EQ(action_[ecPaste]->ShortCut, KeyShortCut('V', ssCtrl));
  EXPECT_EQ(action_[ecDelete]->ShortCut, VK_DELETE);
  EXPECT_EQ(action_[ecCopy]->Caption(), "&Copy");
  EXPECT_EQ(action_[ecPaste]->Caption(), "&Paste");
}

TEST_F(EditCommandTest, CopyAndPasteWorkOnTheSelectionOfTheFocusedField) {
  EXPECT_FALSE(Press(ecCopy));  // nothing selected: the key goes on to the field itself
  // "Default " with its space has 8 characters, so 5 characters from position 8 are "setup".
  edit_->UserSelect(8, 5);
  EXPECT_TRUE(Press(ecCopy));
  EXPECT_EQ(application_.Clipboard().Text(), "setup");
  // Selects "Default" without the space, which the paste replaces. Taking out the old text and
  // putting in the new one counts as a single change.
  edit_->UserSelect(0, 7);
  EXPECT_TRUE(Press(ecPaste));
  EXPECT_EQ(edit_->Text(), "setup setup");
  EXPECT_EQ(edit_->SelStart(), 5);  // the caret behind what was pasted
  EXPECT_EQ(edit_->SelLength(), 0);
  EXPECT_EQ(changes_, 1);
}

TEST_F(EditCommandTest, CutAndDeleteTakeTheSelectionOutUnlessTheFieldIsReadOnly) {
  edit_->UserSelect(0, 8);
  EXPECT_TRUE(Press(ecCut));
  EXPECT_EQ(edit_->Text(), "setup");
  EXPECT_EQ(application_.Clipboard().Text(), "Default ");
  edit_->SelectAll();
  EXPECT_TRUE(Press(ecDelete));
  EXPECT_EQ(edit_->Text(), "");
  edit_->SetText("fixed");
  // SetText comes first and the lock after it. A read-only field refuses cut and paste but still
  // allows copying, as that leaves its text alone.
  edit_->SetReadOnly(true);
  edit_->SelectAll();
  EXPECT_FALSE(Press(ecCut));
  EXPECT_FALSE(Press(ecPaste));
  EXPECT_TRUE(Press(ecCopy));
  EXPECT_EQ(edit_->Text(), "fixed");
  EXPECT_EQ(application_.Clipboard().Text(), "fixed");
}

TEST_F(EditCommandTest, PastingKeepsToTheFieldsMaximumLength) {
  edit_->MaxLength = 16;
  application_.Clipboard().SetText("0123456789");
  // The text has 13 characters and nothing is selected, so 3 of the 10 pasted ones fit under the
  // limit of 16. They go in at position 8, which puts the caret at 11.
  edit_->SetSelection(8, 0);
  EXPECT_TRUE(Press(ecPaste));
  EXPECT_EQ(edit_->Text(), "Default 012setup");  // only what fits goes in
  EXPECT_EQ(edit_->SelStart(), 11);
}

TEST_F(EditCommandTest, WithoutAFocusedFieldTheCommandsAreDisabled) {
  auto* button = Make<TButton>();
  button->SetFocus();
  for (TEditAction* action : action_) {
    // The state is worked out on Update from whatever has the focus, here a button, which has no
    // text to edit.
    action->Update();
    EXPECT_FALSE(action->Enabled()) << action->Caption();
  }
}

TEST_F(LooksTest, AControlLentToAnotherWindowTakesTheShortCutsOfItsPopupMenu) {
  // A view's panel shows in the main window; its list keeps the view's short cuts.
  TForm view(nullptr);
  // The view owns the actions, the menu and the controls, but the panel's parent is form_. A key
  // in the edit field must therefore find the menu through the panel, not through the form that
  // shows it.
  auto* actions = new TActionList(&view);
  auto* edit_properties = new TAction(actions);
  edit_properties->ShortCut = KeyShortCut('E', ssCtrl);
  int executed = 0;
  edit_properties->OnExecute = [&executed](TComponent&) { ++executed; };
  auto* popup = new TPopupMenu(&view);
  AddMenuItem(popup->Items(), edit_properties);
  auto* panel = new TPanel(&view);
  panel->SetPopupMenu(popup);
  panel->SetParent(&form_);
  auto* edit = new TEdit(&view);
  edit->SetParent(panel);
  EXPECT_TRUE(edit->UserKeyDown('E', ssCtrl));
  EXPECT_EQ(executed, 1);
  // The update handler runs when the key arrives and disables the action just before it would
  // execute, so the key is not taken.
  edit_properties->OnUpdate = [](TComponent& sender) {
    static_cast<TAction&>(sender).SetEnabled(false);
  };
  EXPECT_FALSE(edit->UserKeyDown('E', ssCtrl));  // the state of now counts
  EXPECT_EQ(executed, 1);
}

TEST_F(LooksTest, AControlLentToAnotherWindowTakesItsViewsShortCutsButAnEditKeepsItsKeys) {
  TForm view(nullptr);
  auto* actions = new TActionList(&view);
  int executed = 0;
  // Needs no menu: the actions belong to a list owned by the view, and that alone must make their
  // short cuts work in the view's controls.
  const auto make = [&](uint16_t short_cut) {
    auto* action = new TAction(actions);
    action->ShortCut = short_cut;
    action->OnExecute = [&executed](TComponent&) { ++executed; };
  };
  make(KeyShortCut('E', ssCtrl));
  make(VK_DELETE);
  auto* panel = new TPanel(&view);
  panel->SetParent(&form_);
  auto* edit = new TEdit(&view);
  edit->SetParent(panel);
  EXPECT_TRUE(panel->UserKeyDown('E', ssCtrl));
  // The panel has no use of its own for Delete, so the view's action gets it. In the edit field
  // the same key edits text, so it must not set off the action.
  EXPECT_TRUE(panel->UserKeyDown(VK_DELETE, 0));
  EXPECT_EQ(executed, 2);
  EXPECT_FALSE(edit->UserKeyDown(VK_DELETE, 0));  // deletes in the field
  EXPECT_EQ(executed, 2);
}

}  // namespace
}  // namespace tav
