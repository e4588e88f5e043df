/*
 * Drives the parameter search dialog through a script that types into its edit and presses its
 * button. A table of typed UPIDs is run once per entry, in hexadecimal or decimal display mode,
 * and a separate test covers the search by caption. The display mode is a global that the form
 * reads, so it has to be set before the dialog is shown and reset afterwards.
 */
#include "tools/search/search_par_form.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "data/display/display_modes.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

// A UPID typed in a display mode: accepted as the value, or refused with the message.
struct TTypedUPID {
  const char* mode;
  const char* text;
  int32_t upid;           // -1: refused
  const char* message;
};

std::ostream& operator<<(std::ostream& out, const TTypedUPID& typed) {
  return out << typed.mode << " '" << typed.text << "'";
}

class SearchParFormTest : public testing::TestWithParam<TTypedUPID> {
 protected:
  SearchParFormTest() { application_.SetDialogs(&dialogs_); }
  // Without the reset, the mode of one table entry would carry over into the next test.
  ~SearchParFormTest() override { DisplayModes = {}; }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TSearchParForm form_{nullptr};
};

TEST_P(SearchParFormTest, TakesAUPIDInTheDisplayModeOrKeepsTheDialogOpen) {
  const TTypedUPID& typed = GetParam();
  DisplayModes.UPIDDispMode = typed.mode;
  form_.UPIDTypeChk->SetChecked(true);
  // Refused entries carry -1; the empty message of an accepted one is never looked at.
  const bool refused = typed.upid < 0;
  dialogs_.ExpectModal("SearchParForm", [&](TForm&) {
    form_.UPIDEdit->UserEditText(typed.text);
    form_.Button1->Click();
  });
  if (refused) dialogs_.ExpectMessage(typed.message, mrOk);
  form_.ShowModal();
  // A refused UPID keeps the dialog open, the last UPID shown again.
  EXPECT_EQ(dialogs_.Verify(),
            refused ? "modal form \"SearchParForm\" was still open after its script\n" : "");
  if (refused) {
    // The std::string makes this a comparison of text and not of two pointers.
    EXPECT_EQ(form_.UPIDEdit->Text(), typed.mode == std::string("HEX") ? "0000h" : "0");
  }
  // The form is new for each entry, so after a refusal the last UPID is still the initial 0.
  EXPECT_EQ(form_.LastUPID(), refused ? 0 : typed.upid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SearchParFormTest,
    testing::Values(
        TTypedUPID{"HEX", "1A2Bh", 0x1A2B, ""}, TTypedUPID{"HEX", " 1a2b\t", 0x1A2B, ""},
        TTypedUPID{"HEX", "$1A2B", 0x1A2B, ""}, TTypedUPID{"HEX", "FFFFh", 0xFFFF, ""},
        TTypedUPID{"HEX", "10000h", -1, "Value out of range! UPID must be between 0 and  FFFFh!"},
        TTypedUPID{"HEX", "  ", -1, "Invalid Hexadecimal Value!"},
        TTypedUPID{"HEX", "xyz", -1, "is not a valid integer value"},
        TTypedUPID{"DEC", "65535", 65535, ""},
        TTypedUPID{"DEC", "65536", -1, "Value out of range! UPID must be between 0 and 65535!"}));

// Being a TEST_F on a parameterised fixture, this test has no parameter and must not call
// GetParam().
TEST_F(SearchParFormTest, CaptionModeEmptiesTheEditAndKeepsTheText) {
  form_.CapTypeChk->SetChecked(true);
  EXPECT_EQ(form_.UPIDEdit->Text(), "");
  dialogs_.ExpectModal("SearchParForm", [&](TForm&) {
    form_.UPIDEdit->UserEditText("Axis");
    form_.Button1->Click();
  });
  EXPECT_EQ(form_.ShowModal(), mrOk);
  EXPECT_EQ(form_.LastCaption(), "Axis");
  EXPECT_EQ(dialogs_.Verify(), "");
}

}  // namespace
}  // namespace tav
