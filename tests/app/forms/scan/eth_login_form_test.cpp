/*
 * Checks how the header check box and the row check boxes of the login window drive each other,
 * along with row layout, the help panel and the abort result. The fixture adds three rows and
 * disables the check box of the middle one, so the tests cover rows that take part and one that
 * does not. Clicks go through UserClick or Click, so the window's own handlers do the work.
 */
#include "app/forms/scan/eth_login_form.h"

#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

class ETHLoginFormTest : public testing::Test {
 protected:
  ETHLoginFormTest() {
    application_.SetDialogs(&dialogs_);
    for (int i = 0; i < 3; ++i) window_->AddLine();
    // Row 1 stays out of both directions: the header must skip it, and it must not keep the header
    // from becoming checked.
    window_->GetLine(1).LoginChk->SetEnabled(false);  // open here: cannot be checked
  }
  ~ETHLoginFormTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  bool Checked(int row) const { return window_->GetLine(row).LoginChk->Checked(); }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TForm owner_{nullptr};
  TETHLoginForm* window_ = new TETHLoginForm(&owner_);
};

TEST_F(ETHLoginFormTest, RowsFollowEachOtherDownTheScrollBox) {
  EXPECT_EQ(window_->GetLine(0).LoginChk->Top(), 30);
  EXPECT_EQ(window_->GetLine(2).UserIDEdt->Top(), 80);
  EXPECT_EQ(window_->GetLine(2).UserIDEdt->Text(), "USER");
  EXPECT_EQ(window_->GetLine(2).PasswordEdt->PasswordChar, '*');
  EXPECT_EQ(window_->GetLine(2).IPLbl->Left(), 65);
  window_->SetLineVisible(2, false);
  EXPECT_FALSE(window_->GetLine(2).DeviceNameLbl->Visible());
}

TEST_F(ETHLoginFormTest, TheHeaderChecksTheRowsThatCanBeChecked) {
  // One click on the header reaches rows 0 and 2, and the next one clears them again.
  window_->LoginLbl->UserClick();
  EXPECT_TRUE(Checked(0));
  EXPECT_FALSE(Checked(1));
  EXPECT_TRUE(Checked(2));
  window_->LoginLbl->UserClick();
  EXPECT_FALSE(Checked(0));
  EXPECT_FALSE(Checked(2));
}

TEST_F(ETHLoginFormTest, CheckingEveryRowChecksTheHeaderAndUncheckingOneUnchecksIt) {
  window_->GetLine(0).LoginChk->UserClick();
  EXPECT_FALSE(window_->LoginLbl->Checked());
  // Rows 0 and 2 are all that can be checked, so the second click completes the set although row 1
  // is still unchecked.
  window_->GetLine(2).LoginChk->UserClick();
  EXPECT_TRUE(window_->LoginLbl->Checked());
  window_->GetLine(0).LoginChk->UserClick();
  EXPECT_FALSE(window_->LoginLbl->Checked());
  EXPECT_TRUE(Checked(2));  // unchecking the header by a row leaves the other rows
  // Row 2 is still checked and row 0 is not. If the window went on holding back the header's
  // effect on the rows after the step before, row 0 would stay unchecked here.
  window_->LoginLbl->UserClick();  // the header keeps working
  EXPECT_TRUE(Checked(0));
  EXPECT_TRUE(Checked(2));
}

TEST_F(ETHLoginFormTest, HelpShowsAndHidesTheColoursMeanings) {
  EXPECT_FALSE(window_->HelpPanel->Visible());
  window_->Button1->Click();
  EXPECT_TRUE(window_->HelpPanel->Visible());
  EXPECT_EQ(window_->Button1->Caption(), "Hide Help");
  window_->Button1->Click();
  EXPECT_FALSE(window_->HelpPanel->Visible());
  EXPECT_EQ(window_->Button1->Caption(), "Show Help");
}

TEST_F(ETHLoginFormTest, AbortEndsTheWindowWithAbort) {
  // The expectation has to be in place before ShowModal, which does not return until the form is
  // closed.
  dialogs_.ExpectModal("ETHLoginForm", [](TForm& form) {
    dynamic_cast<TETHLoginForm&>(form).Abort->Click();
  });
  EXPECT_EQ(window_->ShowModal(), mrAbort);
}

}  // namespace
}  // namespace tav
