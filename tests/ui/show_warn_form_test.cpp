/*
 * Checks the import log form's caption, button results and layout once shown.
 */
#include "ui/dialogs/show_warn_form.h"

#include <gtest/gtest.h>

#include "ui/application.h"

namespace tav {
namespace {

TEST(ShowWarnFormTest, TheButtonsSitAroundTheMiddleAndShowDetailsEndsWithOk) {
  TApplication application;
  TShowWarnForm form(nullptr);
  EXPECT_EQ(form.Caption(), "Import Log");
  EXPECT_EQ(form.ShowBtn->ModalResult, mrOk);
  EXPECT_EQ(form.CloseBtn->ModalResult, mrCancel);
  EXPECT_TRUE(form.CloseBtn->Default);
  form.Show();
  // For a panel 301 wide the middle is 150: CloseBtn ends at 148 and ShowBtn starts at 152.
  const int middle = form.Panel2->Width() / 2;
  EXPECT_EQ(form.CloseBtn->Left(), middle - form.CloseBtn->Width() - 2);
  EXPECT_EQ(form.ShowBtn->Left(), middle + 2);
}

}  // namespace
}  // namespace tav
