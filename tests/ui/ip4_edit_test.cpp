/*
 * Checks the edit field for an IPv4 address, which consists of four small edit fields, one for
 * each octet. Every case of the table puts the caret into an octet, sends it one key and, if
 * given, the text change the key leads to, then compares the four texts, the focused octet and
 * whether the key was taken. Error messages go to scripted dialogs, which the fixture verifies
 * when it is destroyed. A separate test covers the conversion between the octets and the 32-bit
 * address.
 */
#include "ui/controls/ip4_edit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/form.h"
#include "ui/keys.h"

namespace tav {
namespace {

// One user action on octet `octet` of the address 10.20.30.4, its caret at `caret` with
// `selection` characters selected: a key (with shift state), or, when `typed` is set, the key's
// text change that follows.
struct TIP4Case {
  const char* name;
  int octet;
  int caret;
  int selection;
  uint16_t key;
  TShiftState shift;
  const char* typed;  // nullptr: only the key
  const char* octets;  // the four texts afterwards, dotted
  int focused;
  // True when the key handler sets the key to 0, which keeps it from going on to the field.
  bool key_taken;
  const char* message;  // part of the error message, "" for none
};

// Makes a failing case print its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const TIP4Case& c) { return out << c.name; }

class IP4EditTest : public testing::TestWithParam<TIP4Case> {
 protected:
  IP4EditTest() {
    application_.SetDialogs(&dialogs_);
    edit_->SetParent(&form_);
    // One byte for each octet, highest first: 0x0A, 0x14, 0x1E and 0x04 are 10, 20, 30 and 4.
    edit_->SetAddress(0x0A141E04);
  }
  // Runs after the test body, so each case also fails if Verify reports anything about its
  // messages.
  ~IP4EditTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  std::string Octets() const {
    std::string text;
    for (int i = 0; i < TIP4Edit::kOctets; ++i) {
      // The dot goes before every octet but the first, so an emptied octet shows as two dots in a
      // row, as in "10.20..4".
      text += (i ? "." : "") + edit_->Octet(i)->Text();
    }
    return text;
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TForm form_{nullptr};
  // Has to follow form_, which its initializer passes as the owner.
  TIP4Edit* edit_ = new TIP4Edit(&form_);
};

TEST_P(IP4EditTest, ActsOnTheKeyOrText) {
  const TIP4Case& c = GetParam();
  // The answer must be scripted before the input, since the message appears while the text change
  // is being handled.
  if (*c.message) dialogs_.ExpectMessage(c.message, mrOk);
  edit_->SetCaret(c.octet, c.caret, c.selection);
  TEdit& octet = *edit_->Octet(c.octet);
  // A copy, because the handler takes the key by reference and may clear it.
  uint16_t key = c.key;
  octet.OnKeyDown(octet, key, c.shift);
  EXPECT_EQ(key == 0, c.key_taken);
  // An empty text counts as a change, as when Backspace deletes a selection; only nullptr skips
  // this step.
  if (c.typed) octet.UserEditText(c.typed);
  EXPECT_EQ(Octets(), c.octets);
  EXPECT_EQ(edit_->FocusedOctet(), c.focused);
}

// A third digit moves the focus on, except in the last octet. Backspace at the start of octet 2
// works on octet 1 instead, turning "20" into "2". A value above 255 is cut to 255 with a message,
// whereas text that is no number becomes 0 silently; both keep the focus where it is.
INSTANTIATE_TEST_SUITE_P(
    Keys, IP4EditTest,
    testing::Values(
        TIP4Case{"DigitTypes", 1, 2, 0, '7', 0, "207", "10.207.30.4", 2, false, ""},
        TIP4Case{"KeypadDigitTypes", 2, 0, 0, VK_NUMPAD0 + 1, 0, "130", "10.20.130.4", 3, false,
                 ""},
        TIP4Case{"TwoDigitsStay", 0, 1, 0, '5', 0, "15", "15.20.30.4", 0, false, ""},
        TIP4Case{"LastOctetKeepsThreeDigits", 3, 1, 0, '0', 0, "40", "10.20.30.40", 3, false,
                 ""},
        TIP4Case{"LetterChangesNothing", 1, 0, 0, 'A', 0, nullptr, "10.20.30.4", 1, true, ""},
        TIP4Case{"ShiftedDigitChangesNothing", 1, 0, 0, '1', ssShift, nullptr, "10.20.30.4", 1,
                 true, ""},
        TIP4Case{"ShiftKeyAlonePasses", 1, 0, 0, VK_LSHIFT, ssShift, nullptr, "10.20.30.4", 1,
                 false, ""},
        TIP4Case{"RightAtEndMovesOn", 0, 2, 0, VK_RIGHT, 0, nullptr, "10.20.30.4", 1, true, ""},
        TIP4Case{"RightInsideStays", 0, 1, 0, VK_RIGHT, 0, nullptr, "10.20.30.4", 0, false, ""},
        TIP4Case{"RightAtLastOctetStays", 3, 1, 0, VK_RIGHT, 0, nullptr, "10.20.30.4", 3, false,
                 ""},
        TIP4Case{"LeftAtStartMovesBack", 2, 0, 0, VK_LEFT, 0, nullptr, "10.20.30.4", 1, true,
                 ""},
        TIP4Case{"LeftAtFirstOctetStays", 0, 0, 0, VK_LEFT, 0, nullptr, "10.20.30.4", 0, false,
                 ""},
        TIP4Case{"BackspaceAtStartEatsThePreviousDigit", 2, 0, 0, VK_BACK, 0, nullptr,
                 "10.2.30.4", 1, true, ""},
        TIP4Case{"BackspaceOnASelectionStays", 2, 0, 2, VK_BACK, 0, "", "10.20..4", 2, false,
                 ""},
        TIP4Case{"SpaceMovesOn", 1, 2, 0, VK_SPACE, 0, nullptr, "10.20.30.4", 2, true, ""},
        TIP4Case{"KeypadDecimalMovesOn", 0, 2, 0, VK_DECIMAL, 0, nullptr, "10.20.30.4", 1, true,
                 ""},
        TIP4Case{"SpaceAtLastOctetChangesNothing", 3, 1, 0, VK_SPACE, 0, nullptr, "10.20.30.4",
                 3, true, ""},
        TIP4Case{"TheValidOctet255Stays", 3, 1, 0, '5', 0, "255", "10.20.30.255", 3, false, ""},
        TIP4Case{"AboveTheRangeBecomes255", 1, 2, 0, '0', 0, "300", "10.255.30.4", 1, false,
                 "300 is not a valid entry. Please specify a value between 0 and 255 for this "
                 "field."},
        TIP4Case{"NoNumberBecomesZero", 1, 2, 0, '0', 0, "2x", "10.0.30.4", 1, false, ""}),
    [](const testing::TestParamInfo<TIP4Case>& param) { return std::string(param.param.name); });

TEST(IP4EditAddressTest, ReadsTheOctetsAsHighByteFirstAndAnEmptyOctetAsZero) {
  TForm form(nullptr);
  auto* edit = new TIP4Edit(&form);
  EXPECT_EQ(edit->Color(), clWindow);  // one field to the user
  edit->SetAddress(0xC0A80001);
  EXPECT_EQ(edit->Octet(0)->Text(), "192");
  EXPECT_EQ(edit->GetAddress(), 0xC0A80001u);
  edit->Octet(2)->UserEditText("");
  EXPECT_EQ(edit->GetAddress(), 0xC0A80001u);
  edit->Octet(3)->UserEditText("");
  EXPECT_EQ(edit->GetAddress(), 0xC0A80000u);
  EXPECT_EQ(TIP4Edit::ToDotted(0), "0.0.0.0");
  EXPECT_EQ(TIP4Edit::ToDotted(0xC0A800FF), "192.168.0.255");
  // Hiding by SetShown also disables the field, so both states are checked.
  edit->SetShown(false);
  EXPECT_FALSE(edit->Visible());
  EXPECT_FALSE(edit->Enabled());
}

}  // namespace
}  // namespace tav
