// The table window's closing questions as answer sequences: each question comes at most once per
// close, whatever an answer starts (a save, the switch to IO control), and Yes to saving in the
// drive writes the rows the drive never took before the table goes to flash.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "edition/forms/table/cmd_line_view.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_table.h"
#include "tests/edition/forms/zeb_app_form_fixture.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

constexpr char kDriveQuestion[] = "Save it in the drive before closing?";
constexpr char kFileQuestion[] = "Save it to a file before closing?";
constexpr char kModeQuestion[] = "Switch back to IO control before closing?";
constexpr char kFileDialog[] = "";  // the save dialog, cancelled

struct TAnswer {
  const char* question;  // part of the box's text; kFileDialog for the save dialog
  int answer;
};

struct TLeaveCase {
  const char* name;
  bool undelivered;       // row 1's new value never reached the drive
  int refused_again;      // the drive refuses row 1 that many times more
  std::vector<TAnswer> answers;
  bool closed;            // the window closed in the end
  bool row_on_drive;      // the drive holds row 1's new value in the end
};

class ZebAppFormLeaveTest : public test::ZebAppFormFixture,
                            public testing::WithParamInterface<TLeaveCase> {};

TEST_P(ZebAppFormLeaveTest, EachQuestionComesOnceInOrderAndYesToTheDriveWritesTheRowsFirst) {
  const TLeaveCase& c = GetParam();
  TZebService& service = Bound();
  form_->Show();
  service.Table().SetModified(true);  // saved neither to a file nor to the flash
  ASSERT_TRUE(form_->PCControlRadio->Checked());
  const std::string before = ZebDrive().Entry(1);
  TEdit& value = *form_->Rows()[0]->FValueEdit;
  if (c.undelivered) {
    ZebDrive().Fail(0x12, 0x02);
    dialogs_.ExpectMessage("Command 1 of the position table could not be written", mrOk);
  }
  value.SetText("30");
  form_->RowChanged(value);
  ASSERT_TRUE(PumpWithLoop([&] { return !service.WritingEntries(); }));
  ASSERT_EQ(service.Undelivered().contains(1), c.undelivered);
  if (c.refused_again > 0) ZebDrive().Fail(0x12, 0x02, c.refused_again);
  for (const TAnswer& answer : c.answers) {
    if (answer.question == kFileDialog) {
      dialogs_.ExpectFileDialog("");
    } else {
      dialogs_.ExpectMessage(answer.question, answer.answer);
    }
  }
  form_->Close();
  ASSERT_TRUE(PumpWithLoop([&] {
    return dialogs_.Verify().empty() && form_->Visible() != c.closed &&
           !service.WritingEntries();
  })) << dialogs_.Verify();
  ASSERT_TRUE(StatusPolls(3));  // nothing more is asked
  EXPECT_EQ(dialogs_.Verify(), "");
  EXPECT_EQ(ZebDrive().Entry(1) != before, c.row_on_drive);
  EXPECT_EQ(service.Undelivered().empty(), c.row_on_drive);
}

const TAnswer kDriveNo{kDriveQuestion, mrNo};
const TAnswer kFileNo{kFileQuestion, mrNo};
const TAnswer kModeNo{kModeQuestion, mrNo};

INSTANTIATE_TEST_SUITE_P(
    AnswerSequences, ZebAppFormLeaveTest,
    testing::Values(
        TLeaveCase{"NoToEachCloses", false, 0, {kDriveNo, kFileNo, kModeNo}, true, true},
        TLeaveCase{"CancelKeepsTheWindow", false, 0, {kDriveNo, {kFileQuestion, mrCancel}},
                   false, true},
        TLeaveCase{"YesToIOControlClosesOnceTheDriveTookIt",
                   false, 0, {kDriveNo, kFileNo, {kModeQuestion, mrYes}}, true, true},
        TLeaveCase{"AFileNotChosenGoesOnToTheNextQuestion",
                   false, 0, {kDriveNo, {kFileQuestion, mrYes}, {kFileDialog, 0}, kModeNo}, true,
                   true},
        TLeaveCase{"YesToTheDriveWritesTheRowThenSavesItToFlash",
                   true, 0,
                   {{kDriveQuestion, mrYes}, {"must be stopped", mrYes},
                    {"Ready for restart", mrOk}, kFileNo, kModeNo},
                   true, true},
        TLeaveCase{"YesToTheDriveNamesTheRowTheDriveRefusesAgain",
                   true, 1,
                   {{kDriveQuestion, mrYes},
                    {"Command 1 of the position table could not be written", mrOk},
                    {"the drive did not take these rows again: 1.", mrOk}},
                   false, false},
        TLeaveCase{"NoToTheDriveLeavesTheRowUnwritten", true, 0, {kDriveNo, kFileNo, kModeNo},
                   true, false}),
    [](const testing::TestParamInfo<TLeaveCase>& sequence) { return sequence.param.name; });

}  // namespace
}  // namespace tav
