/*
 * Checks how the filter dialog turns a filter into text and the text back into a filter. SetFilter
 * and Reset fill the controls, and the OK button parses the code and mask and closes the dialog
 * only when they are valid. The parameterized cases run the dialog modally with a script that
 * types and clicks as a user would. The script and the expected message must both be registered
 * before ShowModal, which uses them while it runs.
 */
#include "runtime/forms/filter_dialog.h"

#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

class FilterDialogTest : public testing::Test {
 protected:
  FilterDialogTest() { application_.SetDialogs(&dialogs_); }
  ~FilterDialogTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TFilterDialog dialog_{nullptr};
};

TEST_F(FilterDialogTest, ShowsAFilterWithFourHexadecimalDigits) {
  dialog_.SetFilter({"status", 0x103, 0xFF, faAllow});
  EXPECT_EQ(dialog_.CodeEdit->Text(), "0103");
  EXPECT_EQ(dialog_.MaskEdit->Text(), "00FF");
  EXPECT_EQ(dialog_.ActionGroup->ItemIndex(), faAllow);
  // After a reset the code is a plain "0", not padded to four digits as SetFilter does with 103.
  dialog_.Reset();
  EXPECT_EQ(dialog_.DescriptionEdit->Text(), "New Filter");
  EXPECT_EQ(dialog_.CodeEdit->Text(), "0");
  EXPECT_EQ(dialog_.ActionGroup->ItemIndex(), faNone);
}

TEST_F(FilterDialogTest, OnShowTheDescriptionHasTheFocus) {
  dialog_.Show();
  EXPECT_TRUE(dialog_.DescriptionEdit->Focused());
}

struct THexCase {
  const char* text;
  // When this is false, value is not used: the dialog then ends with the corrected code 1.
  bool accepted;
  uint16_t value;
};

class FilterDialogHexTest : public FilterDialogTest,
                            public testing::WithParamInterface<THexCase> {};

TEST_P(FilterDialogHexTest, OkTakesOnlyAHexadecimalNumberFromZeroToFFFF) {
  const THexCase& hex = GetParam();
  dialogs_.ExpectModal("FilterDialog", [&](TForm&) {
    dialog_.CodeEdit->UserEditText(hex.text);
    dialog_.MaskEdit->UserEditText("ffff");
    dialog_.OKBtn->Click();
    if (!hex.accepted) {
      // A refused text must leave the dialog open with the focus on the faulty field. The script
      // then enters a valid code and clicks OK again, since otherwise the dialog would not end
      // with mrOk.
      EXPECT_EQ(dialog_.ModalResult(), mrNone);  // still open
      EXPECT_TRUE(dialog_.CodeEdit->Focused());
      dialog_.CodeEdit->UserEditText("1");
      dialog_.OKBtn->Click();
    }
  });
  if (!hex.accepted) {
    dialogs_.ExpectMessage(std::string("Filter Code: \"") + hex.text +
                               "\" is not a hexadecimal number from 0 to FFFF.",
                           mrOk);
  }
  EXPECT_EQ(dialog_.ShowModal(), mrOk);
  EXPECT_EQ(dialog_.GetFilter().Code, hex.accepted ? hex.value : 1);
  EXPECT_EQ(dialog_.GetFilter().Mask, 0xFFFF);
}

// Empty text counts as 0, and leading zeros are accepted, so 00FFFF passes though it has six
// digits. 10000 is one above the limit. A sign, a 0x prefix or a letter beyond F is refused.
INSTANTIATE_TEST_SUITE_P(Texts, FilterDialogHexTest,
                         testing::Values(THexCase{"", true, 0}, THexCase{"7f", true, 0x7F},
                                         THexCase{"00FFFF", true, 0xFFFF},
                                         THexCase{"10000", false, 0}, THexCase{"12G", false, 0},
                                         THexCase{"-1", false, 0}, THexCase{"0x10", false, 0}));

}  // namespace
}  // namespace tav
