/*
 * Drives a form the way a program and its user would and checks the modal loop, closing, focus,
 * key routing, alignment, activation and window ownership. Work that must happen inside a modal
 * loop is posted to the application before or during ExecuteModal, which returns only once a
 * result has been accepted. Methods with User in their name stand for input coming from the window
 * system, while the Set and Show calls stand for the program's own. Handlers mostly append to a
 * local list or counter, so that the order and number of notifications can be compared as well as
 * the final state.
 */
#include "ui/form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/exception.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task.h"
#include "ui/action_list.h"
#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/panel.h"

namespace tav {
namespace {

class FormTest : public testing::Test {
 protected:
  // Comes before the form so that it is constructed first and destroyed last: forms enter
  // themselves in its Forms() list and post to its queue.
  TApplication application_;
  TForm form_{nullptr};
};

class ModalResultTest : public FormTest, public testing::WithParamInterface<int> {};

TEST_P(ModalResultTest, AModalResultEndsTheModalLoop) {
  // Posted before the loop starts because ExecuteModal blocks; the loop itself then handles this
  // message and finds the result set.
  application_.Post([this] { form_.SetModalResult(GetParam()); });
  EXPECT_EQ(form_.ExecuteModal(), GetParam());
  EXPECT_FALSE(form_.Visible());
  EXPECT_FALSE(form_.Modal());
}

// 42 is none of the named results, so a program's own number must end the loop too. mrNone is left
// out, as it is the value a form has while its loop goes on.
INSTANTIATE_TEST_SUITE_P(Results, ModalResultTest,
                         testing::Values(mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrYes, mrNo,
                                         42));

TEST_F(FormTest, TheModalResultValuesKeepTheirNumbers) {
  const int values[] = {mrNone, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrYes, mrNo};
  // The position in the array is the expected number: mrNone is 0, mrOk 1, and so on up to mrNo at
  // 7.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(values[i], i);
}

TEST_F(FormTest, ACloseQueryCanRefuseAndTheLoopGoesOn) {
  int queries = 0;
  // The first query counts to 1 and refuses, the second counts to 2 and agrees.
  form_.OnCloseQuery = [&](TComponent&, bool& can_close) { can_close = ++queries > 1; };
  application_.Post([this] {
    form_.SetModalResult(mrOk);
    // Posted from within the first message, so it runs only after the loop has seen the first
    // mrOk, asked the query and been refused.
    application_.Post([this] {
      EXPECT_EQ(form_.ModalResult(), mrNone);  // refused: the loop took it back
      EXPECT_TRUE(form_.Visible());
      form_.SetModalResult(mrOk);
    });
  });
  EXPECT_EQ(form_.ExecuteModal(), mrOk);
  EXPECT_EQ(queries, 2);
}

TEST_F(FormTest, AButtonWithAModalResultEndsTheLoopAndCloseCancels) {
  auto* ok = new TButton(&form_);
  ok->SetParent(&form_);
  ok->ModalResult = mrOk;
  application_.Post([ok] { ok->Click(); });
  EXPECT_EQ(form_.ExecuteModal(), mrOk);
  // Closing a modal form ends its loop with mrCancel. The second run also shows that the mrOk of
  // the first does not linger, or the loop would return that instead.
  application_.Post([this] { form_.Close(); });
  EXPECT_EQ(form_.ExecuteModal(), mrCancel);
}

TEST_F(FormTest, TheMainSchedulerKeepsSteppingInAModalLoop) {
  KxCreateMainScheduler(application_);
  int steps = 0;
  TKxTask task("Counter");
  task.OnExecute = [&](TKxTask&) {
    // Equality sets the result just once. The task may step again before the loop notices, which
    // is why the count is checked below as at least 50.
    if (++steps == 50) form_.SetModalResult(mrOk);
  };
  task.Start();
  EXPECT_EQ(form_.ExecuteModal(), mrOk);
  EXPECT_GE(steps, 50);
  // The task is stopped while its scheduler still exists, and the global pointer is cleared after
  // the delete so that later tests do not find a dangling one.
  task.Stop();
  delete MainScheduler;
  MainScheduler = nullptr;
}

TEST_F(FormTest, ShowingAVisibleFormModallyFails) {
  form_.Show();
  EXPECT_THROW(form_.ExecuteModal(), Exception);
}

TEST_F(FormTest, CloseHidesOrFreesAsOnCloseSays) {
  form_.Show();
  // The handler changes the action through its reference: caNone leaves the form showing, while
  // without a handler Close hides it.
  form_.OnClose = [](TComponent&, TCloseAction& action) { action = caNone; };
  form_.Close();
  EXPECT_TRUE(form_.Visible());
  form_.OnClose = nullptr;
  form_.Close();
  EXPECT_FALSE(form_.Visible());

  // On the heap and never deleted here, because caFree makes the application delete it. Until a
  // message is handled, Forms() still counts two: this one and form_.
  auto* freed = new TForm(nullptr);
  freed->OnClose = [](TComponent&, TCloseAction& action) { action = caFree; };
  freed->Show();
  freed->Close();
  EXPECT_EQ(application_.Forms().size(), 2u);
  application_.HandleMessage();  // frees it, after the message that closed it
  EXPECT_EQ(application_.Forms().size(), 1u);
}

// A form that tells when it goes.
class TFreedFlagForm final : public TForm {
 public:
  // Keeps a reference and writes to it from the destructor, so the flag has to outlive the form.
  explicit TFreedFlagForm(bool& freed) : TForm(nullptr), freed_(freed) {}
  ~TFreedFlagForm() override { freed_ = true; }

 private:
  bool& freed_;
};

// As when the program's last window closes right after another one closed with caFree.
TEST(FormFreeTest, AFormClosedWithCaFreeGoesWithTheApplicationBeforeTheLoopsNextPass) {
  // Declared outside the block, since the form's destructor writes to it while the block ends. No
  // message is handled in between, so only the end of the application can free the form.
  bool freed = false;
  {
    TApplication application;
    auto* form = new TFreedFlagForm(freed);
    form->OnClose = [](TComponent&, TCloseAction& action) { action = caFree; };
    form->Show();
    form->Close();
  }
  EXPECT_TRUE(freed);
}

TEST_F(FormTest, ReturnAndEscapeClickTheDefaultAndCancelButtons) {
  auto* edit = new TEdit(&form_);
  edit->SetParent(&form_);
  int clicked_ok = 0;
  int clicked_cancel = 0;
  auto* ok = new TButton(&form_);
  ok->SetParent(&form_);
  ok->Default = true;
  ok->OnClick = [&](TComponent&) { ++clicked_ok; };
  auto* cancel = new TButton(&form_);
  cancel->SetParent(&form_);
  cancel->Cancel = true;
  cancel->OnClick = [&](TComponent&) { ++clicked_cancel; };
  // The keys go to the edit field, not to the buttons: the form passes Return to the Default
  // button and Escape to the Cancel one. A plain letter is not taken and stays with the field.
  EXPECT_TRUE(edit->UserKeyDown(VK_RETURN, 0));
  EXPECT_TRUE(edit->UserKeyDown(VK_ESCAPE, 0));
  EXPECT_FALSE(edit->UserKeyDown('A', 0));
  EXPECT_EQ(clicked_ok, 1);
  EXPECT_EQ(clicked_cancel, 1);
  cancel->UserFocus();
  EXPECT_TRUE(cancel->UserKeyDown(VK_RETURN, 0));  // Return clicks the focused button
  EXPECT_EQ(clicked_cancel, 2);
}

TEST_F(FormTest, TheFocusTellsTheControlItLeavesAndTheOneItEnters) {
  std::vector<std::string> events;
  // The handlers copy the name because they run after this lambda has returned; the event list is
  // captured by reference and outlives those calls.
  auto make = [&](const std::string& name) {
    auto* edit = new TEdit(&form_);
    edit->SetParent(&form_);
    edit->OnEnter = [&events, name](TComponent&) { events.push_back("+" + name); };
    edit->OnExit = [&events, name](TComponent&) { events.push_back("-" + name); };
    return edit;
  };
  TEdit* first = make("first");
  TEdit* second = make("second");
  first->UserFocus();
  first->SetFocus();  // where it is already: nothing
  second->SetFocus();
  // The control being left is told before the one being entered, and focusing the focused control
  // again adds no event.
  EXPECT_EQ(events, (std::vector<std::string>{"+first", "-first", "+second"}));
}

TEST_F(FormTest, TheFormItselfTakesTheFocusFromAControlEachTimeItIsAsked) {
  std::vector<std::string> events;
  auto* edit = new TEdit(&form_);
  edit->SetParent(&form_);
  edit->OnEnter = [&events](TComponent&) { events.push_back("+edit"); };
  edit->OnExit = [&events](TComponent&) { events.push_back("-edit"); };
  // Two passes, because clearing the active control must work again after it has already been null
  // once. Each pass adds one enter and one exit, and the UserFocus pair below adds the third.
  for (int pass = 0; pass < 2; ++pass) {
    edit->UserFocus();
    form_.SetActiveControl(nullptr);
  }
  edit->UserFocus();
  form_.UserFocus();  // the back end gave the form itself the focus
  EXPECT_EQ(form_.ActiveControl(), nullptr);
  EXPECT_EQ(events,
            (std::vector<std::string>{"+edit", "-edit", "+edit", "-edit", "+edit", "-edit"}));
}

TEST_F(FormTest, AShortCutKeyExecutesTheVisibleEnabledActionOfTheForm) {
  auto* actions = new TActionList(&form_);
  auto* action = new TAction(actions);
  action->ShortCut = VK_F1;
  int executed = 0;
  action->OnExecute = [&executed](TComponent&) { ++executed; };
  auto* edit = new TEdit(&form_);
  edit->SetParent(&form_);
  EXPECT_TRUE(edit->UserKeyDown(VK_F1, 0));
  // The same key with Shift is another short cut, so it is not taken; neither is the next key
  // code. A disabled action lets its key pass as well, which leaves one execution in all.
  EXPECT_FALSE(edit->UserKeyDown(VK_F1, ssShift));
  EXPECT_FALSE(edit->UserKeyDown(VK_F1 + 1, 0));
  action->SetEnabled(false);
  EXPECT_FALSE(edit->UserKeyDown(VK_F1, 0));
  EXPECT_EQ(executed, 1);
}

TEST_F(FormTest, AShortCutWithModifiersFiresOnlyWithThem) {
  auto* actions = new TActionList(&form_);
  auto* action = new TAction(actions);
  action->ShortCut = KeyShortCut('A', ssCtrl);
  int executed = 0;
  action->OnExecute = [&executed](TComponent&) { ++executed; };
  auto* edit = new TEdit(&form_);
  edit->SetParent(&form_);
  // The shift state must match exactly: too few modifiers, an extra Shift or a different modifier
  // all leave the action alone.
  const struct {
    TShiftState shift;
    bool fires;
  } cases[] = {{ssCtrl, true}, {0, false}, {ssCtrl | ssShift, false}, {ssAlt, false}};
  for (const auto& press : cases) {
    // The counter runs on over all cases, so each one compares only its own increase.
    const int before = executed;
    EXPECT_EQ(edit->UserKeyDown('A', press.shift), press.fires) << int{press.shift};
    EXPECT_EQ(executed - before, press.fires ? 1 : 0) << int{press.shift};
  }
}

TEST_F(FormTest, AlignedControlsFillTheClientAreaInOrder) {
  form_.SetClientSize(300, 200);
  // Only the size across the aligned edge survives: a top panel made 30 by 30 keeps its height of
  // 30 and is stretched to the form's width.
  auto make = [this](TAlign align, int size) {
    auto* panel = new TPanel(&form_);
    panel->SetBounds(0, 0, size, size);
    panel->SetAlign(align);
    panel->SetParent(&form_);
    return panel;
  };
  // Made first, yet it gets what the others leave: top takes 0 to 30, bottom 180 to 200, left 50
  // pixels between them, and the client the rest.
  TPanel* client = make(alClient, 10);
  TPanel* top = make(alTop, 30);
  TPanel* bottom = make(alBottom, 20);
  TPanel* left = make(alLeft, 50);
  EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 300, 30}));
  EXPECT_EQ(bottom->BoundsRect(), (TRect{0, 180, 300, 200}));
  EXPECT_EQ(left->BoundsRect(), (TRect{0, 30, 50, 180}));
  EXPECT_EQ(client->BoundsRect(), (TRect{50, 30, 300, 180}));
  // At 400 by 300 the bottom panel moves to 280, so the client now ends at 400 and 280.
  form_.UserResize(400, 300);
  EXPECT_EQ(client->BoundsRect(), (TRect{50, 30, 400, 280}));
  // A hidden panel gives up its strip, so the left one grows upwards from 30 to 0.
  top->SetVisible(false);
  EXPECT_EQ(left->BoundsRect(), (TRect{0, 0, 50, 280}));
}

TEST_F(FormTest, FreeingAControlTakesItOutOfItsOwnerParentAndFocus) {
  auto* edit = new TEdit(&form_);
  edit->SetParent(&form_);
  edit->SetFocus();
  EXPECT_TRUE(edit->Focused());
  // Deleting a control directly is allowed: its destructor has to remove it from the parent's
  // controls, the owner's components and the form's focus, or the form would keep a dangling
  // pointer.
  delete edit;
  EXPECT_EQ(form_.ControlCount(), 0);
  EXPECT_EQ(form_.ComponentCount(), 0);
  EXPECT_EQ(form_.ActiveControl(), nullptr);
}


TEST_F(FormTest, AShownFormBecomesActiveAndAHiddenOneHandsBackToThePreviousVisibleForm) {
  std::vector<std::string> events;
  auto watch = [&events](TForm& form, const std::string& name) {
    form.OnActivate = [&events, name](TComponent&) { events.push_back("+" + name); };
    form.OnDeactivate = [&events, name](TComponent&) { events.push_back("-" + name); };
  };
  TForm first{nullptr};
  TForm second{nullptr};
  watch(first, "first");
  watch(second, "second");
  first.Show();
  second.Show();
  EXPECT_TRUE(second.Active());
  first.UserActivate();
  EXPECT_TRUE(first.Active());
  first.Hide();
  EXPECT_TRUE(second.Active());
  // No form is visible any more, as form_ was never shown here, so there is nothing to hand the
  // activation to.
  second.Hide();
  EXPECT_EQ(application_.ActiveForm(), nullptr);
  // Every change of activation tells the form that loses it before the one that gains it; hiding
  // the last form gives only its own deactivation.
  EXPECT_EQ(events, (std::vector<std::string>{"+first", "-first", "+second", "-second", "+first",
                                              "-first", "+second", "-second"}));
}

TEST_F(FormTest, BringingAShownWindowToTheFrontMakesItTheOneTheUserWorksIn) {
  TForm second{nullptr};
  form_.Show();
  second.Show();
  int activations = 0;
  // Set after the first Show, so that only the activation by BringToFront is counted.
  form_.OnActivate = [&activations](TComponent&) { ++activations; };
  form_.BringToFront();
  EXPECT_TRUE(form_.Active());
  EXPECT_EQ(activations, 1);
  second.Hide();
  second.BringToFront();  // a hidden one shows
  EXPECT_TRUE(second.Visible());
  EXPECT_TRUE(second.Active());
}

TEST_F(FormTest, AModalFormTakesTheActivationAndGivesItBack) {
  form_.Show();
  TForm dialog{nullptr};
  bool was_active = false;
  // Posting from OnShow delays the check until the modal loop runs. The captured locals stay valid
  // because ExecuteModal returns only after this message has set the result.
  dialog.OnShow = [&](TComponent&) {
    application_.Post([&] {
      was_active = dialog.Active();
      dialog.SetModalResult(mrOk);
    });
  };
  EXPECT_EQ(dialog.ExecuteModal(), mrOk);
  EXPECT_TRUE(was_active);
  EXPECT_TRUE(form_.Active());
}

TEST_F(FormTest, AWindowBelongsToTheVisibleFormThatOwnsItElseToTheWindowTheUserWorksIn) {
  form_.OwnTaskBarButton = true;  // the program's main window
  form_.Show();
  TForm tool{nullptr};
  tool.Show();
  EXPECT_EQ(tool.OwnerWindow(), &form_);
  TForm dialog{&tool};
  TForm message{nullptr};
  tool.Hide();
  form_.UserActivate();
  dialog.Show();  // its owning form is hidden: the window the user works in
  EXPECT_EQ(dialog.OwnerWindow(), &form_);
  dialog.Hide();
  // form_ is made active again after tool shows, so the two rules give different answers: a
  // visible owning form wins over the active window. The message form has no owning form and
  // therefore takes the active dialog.
  tool.Show();
  form_.UserActivate();
  dialog.Show();  // its owning form shows
  EXPECT_EQ(dialog.OwnerWindow(), &tool);
  message.Show();
  EXPECT_EQ(message.OwnerWindow(), &dialog);
}

TEST_F(FormTest, AWindowOnTopBelongsToTheMainWindowAndNotToTheDialogItWasOpenedFrom) {
  form_.OwnTaskBarButton = true;  // the program's main window
  form_.Show();
  TForm hidden_main{nullptr};  // the program's own form that owns its windows, never shown
  TForm inspector{&hidden_main};
  inspector.StayOnTop = true;
  TForm login_info{nullptr};
  // A login's window shows modally while the login opens the inspector, unless it shows.
  const auto login = [&] {
    // Runs inside the modal loop, so the inspector opens while login_info is the active window,
    // and must still not belong to that short-lived dialog.
    application_.Post([&] {
      if (!inspector.Visible()) inspector.Show();
      login_info.SetModalResult(mrOk);
    });
    login_info.ExecuteModal();
  };
  login();
  EXPECT_EQ(inspector.OwnerWindow(), &form_);
  TForm about{nullptr};
  about.Show();
  EXPECT_EQ(about.OwnerWindow(), &inspector);  // the window the user works in
  about.Hide();
  login();  // from the inspector
  EXPECT_EQ(login_info.OwnerWindow(), &inspector);
  EXPECT_EQ(inspector.OwnerWindow(), &form_);
  // Hidden again, so the third login shows it anew from inside its loop and the choice of form_ is
  // made a second time.
  inspector.Hide();
  login();
  EXPECT_EQ(inspector.OwnerWindow(), &form_);
}

TEST_F(FormTest, AWindowWithATaskBarButtonOfItsOwnHasNoOwnerButKnowsWhereItWasOpenedFrom) {
  form_.Show();
  TForm log{nullptr};
  log.OwnTaskBarButton = true;
  log.Show();
  // The two answers differ here: no owner in the window system's sense, but the form that was
  // active when the log opened is still remembered.
  EXPECT_EQ(log.OwnerWindow(), nullptr);
  EXPECT_EQ(log.OpenedFrom(), &form_);
}

TEST_F(FormTest, AWindowShownBeforeTheProgramHasOneHasNoOwner) {
  form_.Show();
  EXPECT_EQ(form_.OwnerWindow(), nullptr);
  EXPECT_EQ(form_.OpenedFrom(), nullptr);
}

TEST_F(FormTest, AWindowNeverBelongsToAWindowThatBelongsToIt) {
  form_.Show();
  TForm tool{nullptr};
  tool.Show();  // belongs to form_
  // With tool active when form_ shows again, the usual rule would pick tool as owner. Since tool
  // already belongs to form_, that would close a circle, so form_ gets none.
  form_.Hide();
  tool.UserActivate();
  form_.Show();
  EXPECT_EQ(form_.OwnerWindow(), nullptr);
}

TEST_F(FormTest, AWindowWhoseOwnerGoesBelongsToNoneAnyMore) {
  // Held by pointer so that it can go before form_, which was shown while this one was active.
  // Both of form_'s links must then read null instead of pointing to a deleted form.
  auto owner = std::make_unique<TForm>(nullptr);
  owner->Show();
  form_.Show();
  owner.reset();
  EXPECT_EQ(form_.OwnerWindow(), nullptr);
  EXPECT_EQ(form_.OpenedFrom(), nullptr);
}

}  // namespace
}  // namespace tav
