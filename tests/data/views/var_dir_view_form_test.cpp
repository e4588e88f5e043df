/*
 * Drives the variable section form on a started, simulated drive and checks its rows, its add and
 * delete actions and a select without a row. Sections logs in before it shows the view, because
 * the model item comes from the service of the started device. Changes run as service jobs, so a
 * test settles the service before it reads the list again.
 */
#include "data/views/var_dir_view_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/variables/dir_item.h"
#include "tests/data/views/var_view_fixture.h"
#include "ui/keys.h"

namespace tav {
namespace {

class VarDirViewFormTest : public test::VarViewFixture {
 protected:
  TVarDirViewForm& Sections(const std::string& user) {
    Online(user);
    return Show<TVarDirViewForm>(*variables_.ServiceViews(), Variables().ModelItem());
  }
  // Joins the caption and the first subitem with a bar, as in "Motion|System", so one comparison
  // covers both columns and the row order.
  static std::vector<std::string> Rows(const TVarDirViewForm& form) {
    std::vector<std::string> rows;
    for (int i = 0; i < form.ListView->Count(); ++i) {
      rows.push_back(form.ListView->Item(i)->Caption() + "|" + form.ListView->Item(i)->SubItem(0));
    }
    return rows;
  }
  // Adds the section through the input dialog; a refused name shows the service's message.
  void AddSection(TVarDirViewForm& form, const std::string& name, const std::string& refusal = "") {
    // The answers are scripted before Execute, because the dialog opens while the action runs.
    dialogs_.ExpectModal("InputDialog", [name](TForm& dialog) {
      auto& input = dynamic_cast<TInputDialog&>(dialog);
      EXPECT_EQ(input.Caption(), "Create New Variable Section");
      EXPECT_EQ(input.EdInpStr->Text(), "");
      input.EdInpStr->SetText(name);
      input.OKBtn->Click();
    });
    if (!refusal.empty()) dialogs_.ExpectMessage(refusal, mrOk);
    form.AcAddSect->Execute();
    Settle();
  }
  // An unknown caption leaves the selection as it was; the loop does not stop at a match, so of
  // equal captions the last one is set last.
  void Select(TVarDirViewForm& form, const std::string& caption) {
    for (int i = 0; i < form.ListView->Count(); ++i) {
      TListItem* item = form.ListView->Item(i);
      if (item->Caption() == caption) form.ListView->SetSelected(item);
    }
  }
};

TEST_F(VarDirViewFormTest, ListsTheSectionsTheUserMaySee) {
  const struct {
    const char* user;
    std::vector<std::string> rows;
  } cases[] = {
      {"USER", {"User Defined|User Defined", "Motion|System"}},
      {"DEVELOPER", {"User Defined|User Defined", "Motion|System", "Hidden|System"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    EXPECT_EQ(Rows(Sections(c.user)), c.rows);
    // The view lets go of its item before the device that owns the service is destroyed. The null
    // pointer keeps the next Show from deactivating it a second time.
    view_->Deactivate();
    view_ = nullptr;
    manager_.DestroyDevice(*device_);
  }
}

TEST_F(VarDirViewFormTest, AddsAndDeletesUserSectionsThroughTheServiceJobs) {
  TVarDirViewForm& form = Sections("USER");
  AddSection(form, "Trace");
  EXPECT_EQ(Rows(form), (std::vector<std::string>{"User Defined|User Defined", "Motion|System",
                                                  "Trace|User Defined"}));
  AddSection(form, "Trace",
             "TVariableService.CreateDir: variable section with name 'Trace' allready exists");
  EXPECT_EQ(form.ListView->Count(), 3);

  Select(form, "Motion");
  // Update works out the enabled state for the row just selected: the System section "Motion"
  // cannot be deleted, the user's own "Trace" can.
  form.AcDelSect->Update();
  EXPECT_FALSE(form.AcDelSect->Enabled());
  Select(form, "Trace");
  form.AcDelSect->Update();
  ASSERT_TRUE(form.AcDelSect->Enabled());
  form.AcDelSect->Execute();  // unasked
  Settle();
  EXPECT_EQ(Rows(form), (std::vector<std::string>{"User Defined|User Defined", "Motion|System"}));
  // Asks the service as well, since a missing row alone would not prove that the section is gone.
  EXPECT_EQ(Variables().FindDir("Trace"), nullptr);
}

TEST_F(VarDirViewFormTest, SelectWithoutRowDoesNothing) {
  TVarDirViewForm& form = Sections("USER");
  form.ListView->SetSelected(nullptr);
  form.AcSelectExecute();
  EXPECT_EQ(form.SelectedSection(), nullptr);
}

}  // namespace
}  // namespace tav
