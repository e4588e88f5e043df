// The search of the device tree window on a drive: a parameter found by UPID or caption and
// shown in its folder, the user level's read rights, the result dialog's OK, Cancel and Find
// Next, and what is not found.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tools/search/search_next_form.h"
#include "tools/search/search_par_form.h"
#include "ui/application.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// Any answer that is neither mrOk nor mrCancel, as this one, makes the test click HelpBtn, which
// serves as the dialog's Find Next button.
constexpr int kFindNext = TSearchNextForm::kFindNext;

// One search with all that it must bring up. The answers and the offered lines run in step,
// because each result dialog takes one answer and records one line; a row with two answers
// therefore needs two lines. A row without answers expects no result dialog, which holds for the
// searches by UPID: a hit goes straight to its folder.
struct TSearchCase {
  const char* name;
  const char* user;  // the login id; its password is the fixture drive's
  const char* mode;  // the UPID display mode
  // Chooses between FindAct and FindCapAct; both ask for their text in the same search dialog.
  bool by_upid;
  // Goes into UPIDEdit for a caption search too. A UPID is typed in the row's display mode:
  // "04D2h" in HEX is the parameter 1234 of the DEC rows.
  const char* typed;
  std::vector<int> answers;  // the result dialog's, one for each candidate it offers
  Strings offered;           // "caption | path | UPID" of each candidate offered
  const char* message;       // the message shown, "" for none
  const char* shown;         // the path selected below the device; "" keeps the device's
};

// GoogleTest prints a row through this operator when it reports a test; without it the row would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const TSearchCase& search) {
  return out << search.name;
}

// GoogleTest builds a new object for each row, so no selection or display mode is carried over
// within the fixture and each search starts from its own login.
class TreeAppFormSearchTest : public testing::TestWithParam<TSearchCase>,
                              public test::TreeAppFormFixture {};

// The dialogs are announced before the search action runs, in the order in which they open: the
// search dialog, one result dialog for each answer, then the message if the row has one. Execute
// then works through them, so that the selection can be checked right after it.
TEST_P(TreeAppFormSearchTest, FindsWhatTheUserMayReadAndShowsIt) {
  const TSearchCase& search = GetParam();
  const std::string user = search.user;
  // The display name ends in the user level, so the expected paths differ between a guest and the
  // service user even for the same folder.
  const std::string device = "Project:\\\\BOX1 on COM3 (" +
                             std::string(user == "guest" ? "GUEST" : "SERVICE") + ")";
  // Declared outside the login's callback because the dialog handlers fill it there and the
  // comparison follows once the login is over.
  Strings offered;
  LoginThen(user, user == "guest" ? "" : "s2", [&](TTreeAppForm& window) {
    Settle(window);
    // The search's dialogs come after the login's.
    run_.dialogs.ExpectModal("SearchParForm", [&search](TForm& form) {
      auto& dialog = dynamic_cast<TSearchParForm&>(form);
      dialog.UPIDEdit->UserEditText(search.typed);
      dialog.Button1->Click();
    });
    // Each handler takes its answer by value, since it runs only when the dialog opens, after this
    // loop has ended; the recorded lines keep the order of the dialogs.
    for (const int answer : search.answers) {
      run_.dialogs.ExpectModal("SearchNextForm", [&offered, answer](TForm& form) {
        auto& next = dynamic_cast<TSearchNextForm&>(form);
        EXPECT_EQ(next.PathEdit->Hint(), next.PathEdit->Text());
        offered.push_back(next.CaptionLabel->Caption() + " | " + next.PathEdit->Text() + " | " +
                          next.UpidLabel->Caption());
        (answer == mrOk ? next.OKBtn : answer == mrCancel ? next.CancelBtn : next.HelpBtn)->Click();
      });
    }
    if (*search.message) run_.dialogs.ExpectMessage(search.message, mrOk);
    (std::string(search.mode) == "HEX" ? window.SetUPIDDispModeHexAct
                                       : window.SetUPIDDispModeDecAct)
        ->Execute();
    (search.by_upid ? window.FindAct : window.FindCapAct)->Execute();
    EXPECT_EQ(window.GetSelectedPath(), device + search.shown);
  });
  for (std::string& line : offered) {
    if (line.find(device) != std::string::npos) line.replace(line.find(device), device.size(), "~");
  }
  EXPECT_EQ(offered, search.offered);
}

// The last argument turns each row's name into its test's name, so names must be unique and hold
// letters, digits or underscores only. The rows work in pairs: 1234 is found by the service user
// but reported to a guest as if it did not exist, and "gain" offers 1400, 1401 and last the folder
// "Gains" itself, after which a further Find Next ends in the message and leaves the selection
// alone.
INSTANTIATE_TEST_SUITE_P(
    Table, TreeAppFormSearchTest,
    testing::Values(
        TSearchCase{"UPIDFound", "service", "HEX", true, "04D2h", {}, {}, "", "\\Parameters\\Motion"},
        TSearchCase{"UPIDNotFoundHex", "service", "HEX", true, "1234h", {}, {},
                    "UPID: 1234h not found!", ""},
        TSearchCase{"UPIDNotFoundDec", "service", "DEC", true, "4660", {}, {},
                    "UPID: 4660 not found!", ""},
        TSearchCase{"GuestReadableByUPID", "guest", "DEC", true, "1011", {}, {}, "",
                    "\\Parameters\\Info\\Axis"},
        TSearchCase{"GuestUnreadableByUPID", "guest", "DEC", true, "1234", {}, {},
                    "UPID: 1234 not found!", ""},
        TSearchCase{"GuestReadableByCaption",
                    "guest",
                    "DEC",
                    false,
                    "AXIS OFF",
                    {mrOk},
                    {"Axis offset | ~\\Parameters\\Info\\Axis\\ | 1011"},
                    "",
                    "\\Parameters\\Info\\Axis"},
        TSearchCase{"GuestUnreadableOnlyMatch", "guest", "DEC", false, "max speed", {}, {},
                    "max speed not found!", ""},
        TSearchCase{"FindNextThenOK",
                    "service",
                    "HEX",
                    false,
                    "gain",
                    {kFindNext, mrOk},
                    {"Proportional gain | ~\\Parameters\\Motion\\Gains\\ | 0578h",
                     "Integral gain | ~\\Parameters\\Motion\\Gains\\ | 0579h"},
                    "",
                    "\\Parameters\\Motion\\Gains"},
        TSearchCase{"CancelKeepsTheSelection",
                    "service",
                    "DEC",
                    false,
                    "gain",
                    {mrCancel},
                    {"Proportional gain | ~\\Parameters\\Motion\\Gains\\ | 1400"},
                    "",
                    ""},
        TSearchCase{"RadioChildShowsItsDirectory",
                    "service",
                    "DEC",
                    false,
                    "forward",
                    {mrOk},
                    {"Forward | ~\\Parameters\\Motion\\Direction\\ | 1310"},
                    "",
                    "\\Parameters\\Motion\\Direction"},
        TSearchCase{"FindNextPastTheLast",
                    "service",
                    "DEC",
                    false,
                    "gain",
                    {kFindNext, kFindNext, kFindNext},
                    {"Proportional gain | ~\\Parameters\\Motion\\Gains\\ | 1400",
                     "Integral gain | ~\\Parameters\\Motion\\Gains\\ | 1401",
                     "Gains | ~\\Parameters\\Motion\\ | 65545"},
                    "gain not found!",
                    ""}),
    [](const testing::TestParamInfo<TSearchCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tav
