// The setups window of a started drive's oscilloscope: each change in the window's turn on the
// service, the name dialog and the list.
#include "scope/forms/osci_items_view_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/services/service_client.h"
#include "device/views/application_view.h"
#include "scope/forms/osci_items_view_factory.h"
#include "scope/forms/set_name_dlg.h"
#include "scope/recording/osci_client.h"
#include "tests/scope/scope_fixture.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/keys.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

// The path of the model item as the tree's selection names it.
std::string PathOf(const TModelItem& item) {
  if (!item.Parent()) return item.Caption() + ":\\";
  return PathOf(*item.Parent()) + "\\" + item.Caption();
}

// Run starts a change and waits for the window's turn, Settle waits for a provider update, and
// Rows reads back what the list shows. The tests' row numbers rely on the order of the setups:
// "Default" is 0, "Scope" 1 and "Ramp" 2.
class OsciItemsViewFormTest : public test::ScopeFixture {
 protected:
  // Members are initialised in the order of their declaration, so device_ must stay declared
  // before service_, which is looked up on the opened device.
  OsciItemsViewFormTest() : device_(OpenScope()), service_(Scope(device_)) {
    EXPECT_TRUE(DriveStarted());
    application_.SetDialogs(&dialogs_);
    // The window's name dialog is reached through this global, so it has to be set before an add
    // or an edit runs.
    SetNameDlg = &name_dlg_;
    NewSetup(service_, "Scope", 100, 2);
    NewSetup(service_, "Ramp", 100, 2);
    entries_ = std::make_unique<TEntryManager>(device_.ModelItem().Manager(), tree_);
    view_ = &factory_.GetView();
    entry_ = std::make_unique<TEntryItem>(*entries_, service_.ModelItem());
    view_->Activate(entry_.get(), nullptr, nullptr, nullptr);
    form_ = dynamic_cast<TOsciItemsViewForm*>(view_->Panel()->Owner());
    probe_.OnUpdate = [this](TServiceClient&) { ++updates_; };
    probe_.Connect(service_.Provider());
  }
  // The view is deactivated while entry_ and entries_ still exist, and the global is cleared
  // before name_dlg_ is destroyed. The dialogs are verified here for the whole class, so its tests
  // need no such line.
  ~OsciItemsViewFormTest() override {
    view_->Deactivate();
    SetNameDlg = nullptr;
    EXPECT_EQ(dialogs_.Verify(), "");
  }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < form_->ListView->Count(); ++i) {
      const TListItem* row = form_->ListView->Item(i);
      rows.push_back(row->Caption() + "|" + row->SubItem(0));
    }
    return rows;
  }
  // The first row given is also passed as the second argument, so the vector must not be empty:
  // front() would then be undefined.
  void Select(const std::vector<int>& rows) { form_->ListView->UserSelect(rows, rows.front()); }
  // Runs the action's update and execute, then the window's turn.
  void Run(TAction& action) {
    // The enabled state is the one of the last Update(), hence an Update() before the check and
    // another after Execute(). A failed ASSERT leaves this helper but not the test that called it.
    action.Update();
    ASSERT_TRUE(action.Enabled());
    action.Execute();
    action.Update();
    EXPECT_FALSE(action.Enabled());  // while the change waits for the turn
    ASSERT_TRUE(RunScope([this] { return form_->Pending() == TOsciItemsViewForm::kNone; }));
  }
  // Until the provider's next update has reached the windows.
  void Settle() {
    // The count is taken at the call, so an update that arrived earlier does not end the wait.
    const int before = updates_;
    ASSERT_TRUE(RunScope([this, before] { return updates_ > before; }));
  }
  // The name dialog, answered with OK after the texts.
  void ExpectNameDialog(const std::string& name, const std::vector<std::string>& comment) {
    // The texts are captured by value because the answer runs later, when the dialog opens. What
    // the dialog offers is read before the typed texts replace it.
    dialogs_.ExpectModal("SetNameDlg", [this, name, comment](TForm&) {
      shown_name_ = name_dlg_.NameEdt->Text();
      shown_comment_ = name_dlg_.CommentMemo->Text();
      name_dlg_.NameEdt->UserEditText(name);
      name_dlg_.CommentMemo->Lines().Assign(comment);
      name_dlg_.OKBtn->Click();
    });
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TSetNameDlg name_dlg_{nullptr};
  TDevice& device_;
  TOsciService& service_;
  TTreeView tree_{nullptr};
  std::unique_ptr<TEntryManager> entries_;
  // Declared after tree_ and entries_, so it is destroyed before the manager it was built on.
  std::unique_ptr<TEntryItem> entry_;
  TOsciItemsViewFactory factory_;
  TApplicationView* view_ = nullptr;
  TOsciItemsViewForm* form_ = nullptr;
  TServiceClient probe_;
  int updates_ = 0;
  std::string shown_name_;
  std::string shown_comment_;
};

TEST_F(OsciItemsViewFormTest, ListsTheSetupsWithTheirCommentsOnOneLine) {
  service_.SetClientComment("first\r\nsecond", service_.IndexOfClient("Scope"));
  service_.Provider().BeginUpdate();
  service_.Provider().EndOfUpdate();
  // CR and LF each turn into a space, which is why two spaces stand between the words.
  ASSERT_TRUE(RunScope([this] { return Rows().size() == 3 && Rows()[1] == "Scope|first  second"; }));
  EXPECT_EQ(Rows()[0], "Default|");
  EXPECT_EQ(form_->ListView->Item(0)->ImageIndex(), 16);
}

TEST_F(OsciItemsViewFormTest, AddNamesTheSetupAndKeepsTheTextsForTheNextAdd) {
  ExpectNameDialog("Added", {"line 1", "line 2"});
  Run(*form_->AddItemAct);
  EXPECT_EQ(shown_name_, "Untitled");
  const int32_t index = service_.IndexOfClient("Added");
  ASSERT_GE(index, 0);
  // The two lines are stored with a break between them but none at the end.
  EXPECT_EQ(service_.GetClient(index).Comment, "line 1\r\nline 2");
  ASSERT_TRUE(RunScope([this] { return Rows().size() == 4; }));
  EXPECT_EQ(Rows()[3], "Added|line 1  line 2");
  dialogs_.ExpectModal("SetNameDlg", [this](TForm&) {
    shown_name_ = name_dlg_.NameEdt->Text();
    name_dlg_.CancelBtn->Click();
  });
  // The cancelled dialog also ends the pending change, so Run returns; the count stays at the
  // three first setups plus "Added".
  Run(*form_->AddItemAct);
  EXPECT_EQ(shown_name_, "Added");
  EXPECT_EQ(service_.GetClientCount(), 4);
}

TEST_F(OsciItemsViewFormTest, ASecondAddThatFindsTheCountChangedAddsNothing) {
  form_->AddItemAct->Update();
  form_->AddItemAct->Execute();
  // This comes between Execute() and the window's turn. The count goes from 3 to 4, so the waiting
  // add gives up; had it gone on, there would be 5 setups.
  service_.CreateClient("Elsewhere", nullptr, false);
  ASSERT_TRUE(RunScope([this] { return form_->Pending() == TOsciItemsViewForm::kNone; }));
  EXPECT_EQ(service_.GetClientCount(), 4);
}

TEST_F(OsciItemsViewFormTest, RemoveKeepsTheDefaultSetup) {
  Select({0, 1, 2});
  Run(*form_->RemoveItemsAct);
  ASSERT_EQ(service_.GetClientCount(), 1);
  EXPECT_EQ(service_.GetClient(0).Name, "Default");
  ASSERT_TRUE(RunScope([this] { return Rows().size() == 1; }));
}

TEST_F(OsciItemsViewFormTest, DuplicateAndEditNeedExactlyOneSelectedSetup) {
  Select({1, 2});
  for (TAction* action : {form_->CopyItemAct, form_->EditPropertiesAct}) {
    action->Update();
    EXPECT_FALSE(action->Enabled());
  }
  form_->RemoveItemsAct->Update();
  EXPECT_TRUE(form_->RemoveItemsAct->Enabled());
  Select({1});
  // Unlike add and edit, duplicating asks for no name, so no dialog is expected; 3 setups become
  // 4.
  Run(*form_->CopyItemAct);
  EXPECT_EQ(service_.GetClientCount(), 4);
}

TEST_F(OsciItemsViewFormTest, ATwoLineCommentSurvivesEditsUnchanged) {
  const int32_t index = service_.IndexOfClient("Scope");
  service_.SetClientComment("first\r\nsecond", index);
  // The memo shows the comment with a closing line break that must not be stored. Several rounds
  // would reveal a comment that grows by one break with each edit.
  for (int edit = 0; edit < 3; ++edit) {
    Select({index});
    dialogs_.ExpectModal("SetNameDlg", [this](TForm&) {
      shown_comment_ = name_dlg_.CommentMemo->Text();
      name_dlg_.OKBtn->Click();
    });
    Run(*form_->EditPropertiesAct);
    Settle();
    EXPECT_EQ(shown_comment_, "first\r\nsecond\r\n");
    EXPECT_EQ(service_.GetClient(index).Comment, "first\r\nsecond");
  }
}

// Its short cuts work in the list also where the list shows in the main window: Ctrl+E edits
// the selected setup; Copy and Paste are the standard commands of an edit field, which the list
// is not.
TEST_F(OsciItemsViewFormTest, CtrlEEditsTheSelectedSetupAndCopyAndPasteAreTheStandardCommands) {
  TForm main_window(nullptr);
  form_->Panel->SetParent(&main_window);
  Select({service_.IndexOfClient("Scope")});
  ExpectNameDialog("Renamed", {});
  form_->ListView->SetFocus();
  EXPECT_TRUE(form_->ListView->UserKeyDown('E', ssCtrl));
  // The key starts the edit without Run, so the test waits for the result, the new name in the
  // service.
  EXPECT_TRUE(RunScope([this] { return service_.IndexOfClient("Renamed") >= 0; }));
  EXPECT_EQ(form_->EditCopy1->Command(), ecCopy);
  EXPECT_EQ(form_->EditCopy1->ShortCut, KeyShortCut('C', ssCtrl));
  EXPECT_EQ(form_->EditPaste1->Command(), ecPaste);
  EXPECT_EQ(form_->EditPaste1->ShortCut, KeyShortCut('V', ssCtrl));
  EXPECT_FALSE(form_->ListView->UserKeyDown('C', ssCtrl));  // no field to copy from
  form_->Panel->SetParent(form_);  // out of the window before it goes
}

TEST_F(OsciItemsViewFormTest, SelectOpensTheSetupBelowTheSelectedOscilloscopes) {
  const std::string setups = PathOf(service_.ModelItem());
  ASSERT_TRUE(setups.ends_with("\\Oscilloscopes")) << setups;
  // The action extends the path selected in the tree, so the node of the setups has to be selected
  // first.
  entries_->SelectPath(setups);
  ASSERT_EQ(entries_->GetSelectedPath(), setups);
  Select({service_.IndexOfClient("Scope")});
  form_->SelectAct->Execute();
  EXPECT_EQ(entries_->GetSelectedPath(), setups + "\\Scope");
}

// A name that another setup has is refused, and the comment typed with it kept; a blank name
// becomes a unique one, as a new setup's does.
TEST_F(OsciItemsViewFormTest, ARefusedNameKeepsTheCommentAndABlankOneIsMadeUnique) {
  // The cases share one service and build on each other, so their order matters. "Scope" becomes
  // "Untitled" in the second, so "Ramp" gets "Untitled (2)" in the third. In the last, "Untitled"
  // keeps its name, as a setup does not collide with itself.
  const struct {
    const char* setup;
    const char* name;
    const char* refusal;  // nullptr: taken
    // The name to look the setup up by afterwards; after a refusal it is still the old one.
    const char* renamed;
  } cases[] = {
      {"Scope", "Ramp", "a setup named 'Ramp' already exists", "Scope"},
      {"Scope", "", nullptr, "Untitled"},
      {"Ramp", "  ", nullptr, "Untitled (2)"},
      {"Untitled", "", nullptr, "Untitled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setup) + " as '" + c.name + "'");
    const std::string comment = std::string("typed for ") + c.setup;
    Select({service_.IndexOfClient(c.setup)});
    ExpectNameDialog(c.name, {comment});
    if (c.refusal) dialogs_.ExpectMessage(c.refusal, mrOk);
    Run(*form_->EditPropertiesAct);
    Settle();
    // The provider's messages show in the application's loop.
    application_.Post([] {});
    // The empty call posted above gives the loop something to handle even in the cases without a
    // refusal.
    application_.HandleMessage();
    const int32_t index = service_.IndexOfClient(c.renamed);
    ASSERT_GE(index, 0);
    EXPECT_EQ(service_.GetClient(index).Comment, comment);
    EXPECT_EQ(service_.GetClientCount(), 3);
  }
}

}  // namespace
}  // namespace tav
