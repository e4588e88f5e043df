/*
 * Runs the position table window against a simulated drive and checks both ends: what the window
 * shows and which telegrams the drive receives. Tests start from Bound(), which connects the drive
 * and takes the first writes out of the record, or call it once the login under test has run. They
 * then change a control or a service field and compare the requests sent since. Message boxes and
 * modal dialogs are scripted, so an expectation has to be registered before the action that raises
 * its box. The login and closing tests work on the shell and the dialogs, the print tests read
 * back a recorded canvas, and the last test parses sequence texts without a window or drive.
 */
#include "edition/forms/table/zeb_app_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/server/vesk_result.h"
#include "device/model/program_images.h"
#include "edition/forms/table/cmd_line_header.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/setup/zeb_teach_form.h"
#include "edition/forms/table/zeb_sequence.h"
#include "edition/table/zeb_table.h"
#include "edition/table/zeb_table_entry.h"
#include "script/composites/sl_record.h"
#include "tests/edition/forms/recording_edition_shell.h"
#include "tests/edition/zeb_table_fixture.h"
#include "tests/sim/telegram_reply.h"
#include "ui/application.h"
#include "ui/controls/tool_bar.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/printing/recording_printer.h"
#include "ui/recording_canvas.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// Owns the window together with the application, the scripted dialogs and the shell it talks to.
// The window reaches the shell through the global EditionShell, so this pointer has to be valid
// for as long as the window lives.
class ZebAppFormTest : public test::ZebTableFixture {
 protected:
  // Dialogs, language and shell are in place before the window is made, because the tests compare
  // English captions and the window is to find its surroundings ready from its construction on.
  ZebAppFormTest() {
    application_.SetDialogs(&dialogs_);
    zeb_manager_.LoadLanguages("archive://Archives\\ObjectLoader\\ZebLangDef.stx");
    zeb_manager_.SetLanguage("English");
    EditionShell = &shell_;
    form_ = std::make_unique<TZebAppForm>(nullptr, manager_);
  }
  // The window goes first, while the shell and the dialogs still exist, and only then is the
  // global pointer cleared. Verify() comes last, so a box that was expected but did not appear,
  // even during the window's destruction, fails the test.
  ~ZebAppFormTest() override {
    form_.reset();
    EditionShell = nullptr;
    EXPECT_EQ(dialogs_.Verify(), "");
  }

  // The window bound to the started table drive, the start read and the first writes out.
  TZebService& Bound() {
    TDevice& device = OpenZeb();
    EXPECT_TRUE(DriveStarted());
    TZebService& service = Zeb(device);
    // The window is bound only after the drive has started and one status has been polled, so it
    // opens on a drive whose state is known.
    EXPECT_TRUE(StatusPolls(1));
    form_->UpdateDevice();
    // The result is dropped on purpose: it takes the writes of the binding out of the record, so
    // that a test's next SentAfter() shows just what its own action caused.
    SentAfter(service);
    return service;
  }
  // Sets the running bit in the first status word and writes the other bits and words back as they
  // were.
  void RunFirmware() {
    std::array<uint16_t, 4> words = line_.drive.Memory().StatusWords();
    words[0] |= sim::DriveMemory::kFirmwareRunning;
    line_.drive.Memory().SetStatusWords(words);
  }
  // Each byte carries its leading blank, so the result can be appended directly to a telegram's
  // hex text: Zeros(2) gives " 00 00".
  static std::string Zeros(int count) {
    std::string hex;
    for (int i = 0; i < count; ++i) hex += " 00";
    return hex;
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  test::RecordingEditionShell shell_;
  // Declared last because it works with the members above it, which therefore outlive it even
  // without the explicit reset in the destructor.
  std::unique_ptr<TZebAppForm> form_;
};

// The 256 commands are split into 32 groups of 8. Page 31 therefore starts at command 31 * 8 + 1 =
// 249 and ends at 256.
TEST_F(ZebAppFormTest, BindingShowsThirtyTwoGroupPagesAndWritesTheControlWord) {
  TZebService& service = Bound();
  ASSERT_EQ(form_->CmdGroupPageControl->PageCount(), TZebAppForm::kGroupCount);
  EXPECT_EQ(form_->CmdGroupPageControl->Pages(0)->Caption(), "1..8 (Group 0)");
  EXPECT_EQ(form_->CmdGroupPageControl->Pages(31)->Caption(), "249..256 (Group 31)");
  EXPECT_EQ(form_->Headers().size(), 32u);
  EXPECT_TRUE(form_->CmdGroupPageControl->Visible());
  EXPECT_FALSE(service.Reduced);
  EXPECT_TRUE(form_->ZebTablePnl->Visible());
  EXPECT_TRUE(form_->PCControlRadio->Checked());
  EXPECT_EQ(form_->AxisNameEdt->Text(), service.Table().TableName);
  EXPECT_FALSE(service.Hold);
  EXPECT_TRUE(form_->EditAllowed());
  // The status of the preset drive: state 8, command 2, homed.
  ASSERT_TRUE(PumpUntil([&] { return form_->ActCmdValue->Caption() == "2"; }));
  EXPECT_EQ(form_->HomedflagValue->Caption(), "Yes");
  form_->UpdateStatusBar();
  EXPECT_EQ(form_->StatusBar->PanelText(0), "Connected");
  EXPECT_EQ(form_->StatusBar->PanelText(1), "Running");
}

TEST_F(ZebAppFormTest, EachToolButtonShowsAPictureOfTheProgramsImagesAndItsHint) {
  Bound();
  std::vector<std::string> hints;
  for (int i = 0; i < form_->ToolBar->ControlCount(); ++i) {
    const auto* button = dynamic_cast<const TToolButton*>(form_->ToolBar->Controls(i));
    // The cast gives null for a control of another kind, and such controls are skipped along with
    // hidden buttons. The hint list below thus fixes the visible buttons and their order from left
    // to right.
    if (!button || !button->Visible()) continue;
    EXPECT_STRNE(ProgramImageName(static_cast<TProgramImage>(button->ImageIndex())), "")
        << button->Hint();
    hints.push_back(button->Hint());
  }
  EXPECT_EQ(hints, (Strings{"Print configuration", "Save configuration to file",
                            "Load configuration from file", "Save configuration in the drive",
                            "Reset Device"}));
}

// The controllers whose parameter 0 names a reduced table, each on a drive of its own.
class ZebAppFormReducedTest : public ZebAppFormTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(ZebAppFormReducedTest, ShowsEightRowsUnderOneHeaderOnTheCommandPanel) {
  const uint32_t variant = GetParam();
  // The variant is set as the four raw bytes of the number, and before Bound(), since the table's
  // size is settled while the drive is being started and bound.
  line_.drive.Memory().SetParameter(0, std::string(reinterpret_cast<const char*>(&variant), 4));
  TZebService& service = Bound();
  EXPECT_TRUE(service.Reduced);
  EXPECT_FALSE(form_->CmdGroupPageControl->Visible());
  EXPECT_EQ(form_->CmdGroupPageControl->PageCount(), 0);
  ASSERT_EQ(form_->Headers().size(), 1u);
  EXPECT_EQ(form_->Headers()[0]->RowPanel->Parent(), form_->CmdPanel);
  ASSERT_EQ(form_->Rows().size(), 8u);
  EXPECT_EQ(form_->Rows()[7]->RowPanel->Parent(), form_->CmdPanel);
  // Rows of the reduced table are 30 high, against 26 in the full table.
  EXPECT_EQ(form_->Rows()[7]->RowPanel->Height(), 30);
  EXPECT_EQ(form_->Rows()[7]->FCmdNumber->Caption(), "8");
}

INSTANTIATE_TEST_SUITE_P(Variants, ZebAppFormReducedTest, testing::Values(1041u, 1057u));

// Slots come in pairs of pause and command, 16 bits each with the low byte first. The text gives
// the pairs 0/2, 200/8, 0/3 and 100/1: a command without a pause gets 0, and 200 goes out as C8
// 00. These 8 slots and 25 empty ones, the 50 zero bytes, make 33.
TEST_F(ZebAppFormTest, TheSequenceTextGoesOutAsThirtyThreeSlots) {
  TZebService& service = Bound();
  form_->CmdSeqEdt->SetText("2, p200,8,3,p100,1");
  form_->CmdSeqEdtExit();
  EXPECT_EQ(SentAfter(service),
            Strings{"8C 15 00 00 02 00 C8 00 08 00 00 00 03 00 64 00 01 00" + Zeros(50)});
}

// The cases are two pauses in a row, an empty piece, a pause above the limit of 60000, a command
// beyond the table's 256 and a piece that is no number. The typed text stays in the field, so the
// user can correct it instead of typing it again.
TEST_F(ZebAppFormTest, ARefusedSequenceWritesNothingAndKeepsTheText) {
  TZebService& service = Bound();
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"p100,p200", "Two pauses"},
      {"1,,2", "'' "},
      {"p70000,1", "'p70000' "},
      {"1,999", "'999' "},
      {"1,x", "'x' "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dialogs_.ExpectMessage(c.message, mrOk);
    form_->CmdSeqEdt->SetText(c.text);
    form_->CmdSeqEdtExit();
    EXPECT_EQ(form_->CmdSeqEdt->Text(), c.text);
    EXPECT_EQ(SentAfter(service), Strings{});
  }
}

// Each case breaks one condition and meets the other two: bit 0x08 of the control word for PC
// control, bit 0x02 of the status flags for homed, and state 8 for running. A refusal can
// therefore come only from the condition under test.
TEST_F(ZebAppFormTest, GoIsRefusedUnlessThePCControlsAHomedRunningDrive) {
  TZebService& service = Bound();
  const struct {
    uint16_t control_word;
    uint16_t status_flags;
    uint16_t state;
    const char* message;
  } cases[] = {
      {0x00, 0x02, 8, "not in PC control"},
      {0x08, 0x00, 8, "not homed"},
      {0x08, 0x02, 2, "not running"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    service.Hold = true;  // the drive's status stays as set here
    service.ControlWord = c.control_word;
    service.StatusFlags = c.status_flags;
    service.ControllerState = c.state;
    dialogs_.ExpectMessage("", mrOk);
    form_->ExecCmd(3);
    service.Hold = false;
    EXPECT_EQ(SentAfter(service), Strings{});
  }
  // All three conditions hold now, so the same call goes through. The command number follows the
  // telegram code as 16 bits with the low byte first, so 3 becomes 03 00.
  service.ControlWord = 0x0C;
  service.StatusFlags = 0x02;
  service.ControllerState = 8;
  form_->ExecCmd(3);
  EXPECT_EQ(SentAfter(service), Strings{"8C 20 03 00"});
}

// Hold lets the program set the check boxes from the drive's status without each change going back
// to the drive as a control word. Both boxes are inverted rather than set to a fixed value, so
// there is a real change whatever the status had put there.
TEST_F(ZebAppFormTest, WithHoldSetTheControlPanelWritesNothing) {
  TZebService& service = Bound();
  service.Hold = true;
  form_->EnableChk->SetChecked(!form_->EnableChk->Checked());
  service.Hold = false;
  EXPECT_EQ(SentAfter(service), Strings{});
  form_->HomeChk->SetChecked(!form_->HomeChk->Checked());
  const Strings sent = SentAfter(service);
  ASSERT_EQ(sent.size(), 1u);
  // Only the telegram code is compared; the control word behind it depends on the other boxes.
  EXPECT_EQ(sent[0].substr(0, 5), "8C 14");
}

// After a reset the window holds the table until it is read again; a drive that refuses the read
// lets the window go on with a warning instead of holding it for ever.
TEST_F(ZebAppFormTest, AReadingAgainTheDriveRefusesEndsTheHoldWithAWarning) {
  TZebService& service = Bound();
  // Set only after Bound(), so that the first reading succeeds and just the one after the reset is
  // refused.
  ZebDrive().Fail(0x06, 0x02);  // the motor data
  form_->ResetAct->Execute();
  // The window has to see the firmware stopped before it is started again below, or there would be
  // no restart for it to notice.
  ASSERT_TRUE(PumpWithLoop([&] { return !Status(service.Device()).FirmwareRunning(); }));
  dialogs_.ExpectMessage("The table was not read again from the drive; the window may show what "
                         "the drive no longer holds: " + GetDeviceErrorText(0x02) + ".",
                         mrOk);
  RunFirmware();  // the drive has booted again
  ASSERT_TRUE(PumpWithLoop([&] { return dialogs_.Verify().empty(); }));
  EXPECT_FALSE(service.Hold);
  // The window shows the drive's status again.
  form_->ActPosValue->SetCaption("");
  // The caption was emptied just before, so any text in it now must come from a status shown after
  // the hold ended.
  EXPECT_TRUE(PumpWithLoop([&] { return !form_->ActPosValue->Caption().empty(); }));
}

// The login dialog asks for the password the drive's users need.
TEST_F(ZebAppFormTest, LoginLogsInThroughTheLoginDialogUnderTheHourglass) {
  // Execute() returns while the login is still running, so the hourglass has to outlast the call.
  // It ends when a device is bound, or as the next test shows, when the login ends without one.
  form_->LoginAct->Execute();
  EXPECT_EQ(shell_.asked, Strings{"login Zeb"});
  EXPECT_EQ(application_.Cursor(), crHourGlass);
  form_->UpdateActions();  // the login still runs
  EXPECT_EQ(application_.Cursor(), crHourGlass);
  Bound();  // the login's device is bound
  EXPECT_EQ(application_.Cursor(), crDefault);
}

// A cancelled dialog ends the hourglass before Execute() returns. A confirmed login that fails
// later gives no device to bind, so UpdateActions() has to notice that it no longer runs;
// otherwise the cursor would stay an hourglass.
TEST_F(ZebAppFormTest, ALoginCancelledOrEndedWithoutADeviceEndsItsHourglass) {
  shell_.login_confirmed = false;
  form_->LoginAct->Execute();
  EXPECT_EQ(application_.Cursor(), crDefault);
  shell_.login_confirmed = true;
  form_->LoginAct->Execute();
  EXPECT_EQ(application_.Cursor(), crHourGlass);
  shell_.login_running = false;  // the port did not open
  form_->UpdateActions();
  EXPECT_EQ(application_.Cursor(), crDefault);
}

TEST_F(ZebAppFormTest, CancelInTheClosingQuestionsKeepsTheWindowOpen) {
  TZebService& service = Bound();
  form_->Show();
  // One call sets both flags: Changed() for what is not in the flash and Modified() for what is
  // not in a file. Closing asks about each in turn, the flash first.
  service.Table().SetModified(true);  // saved neither to a file nor to the flash
  ASSERT_TRUE(service.Table().Changed());
  dialogs_.ExpectMessage("in the drive before closing", mrNo);
  dialogs_.ExpectMessage("to a file before closing", mrCancel);
  form_->Close();
  EXPECT_TRUE(form_->Visible());
  // The No to the first question has already dropped the flash flag, and the later Cancel does not
  // bring it back. The file flag stays, so the file question is still open at the next close.
  EXPECT_FALSE(service.Table().Changed());
  EXPECT_TRUE(service.Table().Modified());
  EXPECT_EQ(SentAfter(service), Strings{});
}

// The flasher the program ships: the firmware stops, the drive saves its table, the user reads
// that it is ready for restart, the firmware runs again.
TEST_F(ZebAppFormTest, SaveToFlashLeavesTheTableInTheDrivesFlashAndClearsTheFlashFlag) {
  TZebService& service = Bound();
  service.Table().SetModified(true);
  // Taken before the save, as the reference for what the flash has to hold. Below, only the
  // flash's first table.size() bytes are compared with it.
  const std::string table = ZebDrive().HeaderImage();
  dialogs_.ExpectMessage("must be stopped", mrYes);
  dialogs_.ExpectMessage("Ready for restart", mrOk);
  form_->ActSaveToRom->Execute();
  ASSERT_TRUE(PumpWithLoop([&] { return !service.Table().Changed(); }));
  EXPECT_EQ(ZebDrive().Flash().substr(0, table.size()), table);
  Strings drive_calls;
  // Other telegrams, such as status polls, run in between. Only the stop (21), the save (94) and
  // the start (20) are kept, because their order is what matters here.
  for (const std::string& request : TakeRequests()) {
    if (request == "21" || request == "20" || request.starts_with("94")) {
      drive_calls.push_back(request);
    }
  }
  EXPECT_EQ(drive_calls, (Strings{"21", "94 08", "20"}));
  EXPECT_TRUE(service.Table().Modified());  // not saved to a file
}

TEST_F(ZebAppFormTest, ASaveToFlashThatTheDriveRefusesIsShownAndKeepsTheFlashFlag) {
  TZebService& service = Bound();
  service.Table().SetModified(true);
  // Refuses the first 94 request with error 2, while stop and start work as usual.
  line_.drive.SetRefusedAt(0x94, 1, 0x02);
  dialogs_.ExpectMessage("must be stopped", mrYes);
  dialogs_.ExpectMessage("Saving the table in the flash of My Zeb on COM1 failed: Vesk error: 2 "
                         "(the drive refused it).",
                         mrOk);
  form_->ActSaveToRom->Execute();
  ASSERT_TRUE(PumpWithLoop([&] { return dialogs_.Verify().empty(); }));
  EXPECT_EQ(dialogs_.MessageCaptions().back(), form_->Caption());  // the script's own words
  EXPECT_TRUE(service.Table().Changed());
  EXPECT_EQ(ZebDrive().Flash(), "");
  const Strings requests = TakeRequests();
  // The start is searched from the save onwards, so one sent earlier would not count. If no save
  // was sent, the second search covers an empty range and the check fails as well.
  const auto save = std::find(requests.begin(), requests.end(), "94 08");
  EXPECT_NE(std::find(save, requests.end(), "20"), requests.end());  // the firmware runs again
}

// When the firmware does not start again either, the message names both failures.
TEST_F(ZebAppFormTest, ASaveToFlashWhoseRestartFailsTooNamesBothFailures) {
  TZebService& service = Bound();
  service.Table().SetModified(true);
  line_.drive.SetRefusedAt(0x94, 1, 0x02);
  // Every start is answered with error 3. With the save refused by error 2, the two numbers in the
  // message show which failure belongs to which step.
  line_.drive.SetCommand(0x20, [](const std::string& request) {
    return std::optional<std::string>(sim::RefusedReply(request, 0x03));
  });
  dialogs_.ExpectMessage("must be stopped", mrYes);
  dialogs_.ExpectMessage("Saving the table in the flash of My Zeb on COM1 failed: Vesk error: 2 (the "
                         "drive refused it). Starting the firmware of My Zeb on COM1 failed: Vesk "
                         "error: 3 (the drive refused it).",
                         mrOk);
  form_->ActSaveToRom->Execute();
  ASSERT_TRUE(PumpWithLoop([&] { return dialogs_.Verify().empty(); }));
  EXPECT_TRUE(service.Table().Changed());
}

// The texts the recording printer drew, in drawing order.
std::vector<TRecordingCanvas::TRecord> PrintedTexts() {
  // The cast to a reference throws if another kind of printer is installed, so a wrong setup ends
  // the test instead of giving an empty list.
  auto& printer = dynamic_cast<TRecordingPrinter&>(RequireApplication().Printer());
  std::vector<TRecordingCanvas::TRecord> texts;
  for (const auto& page : printer.Pages()) {
    for (const auto& record : page) {
      if (record.Kind == TRecordingCanvas::rkText) texts.push_back(record);
    }
  }
  return texts;
}

// The text must match completely, blanks included, and the first match counts. A missing text is
// recorded as a failure and gives null, so callers that use the record assert it first, and others
// call this only for the check. The result points into the list passed in, which has to stay alive
// and unchanged.
const TRecordingCanvas::TRecord* Find(const std::vector<TRecordingCanvas::TRecord>& texts,
                                      const std::string& text) {
  for (const auto& record : texts) {
    if (record.Text == text) return &record;
  }
  ADD_FAILURE() << "not printed: " << text;
  return nullptr;
}

TEST_F(ZebAppFormTest, ThePrintoutHeadsThePageWithTheTableNameAndNumbersIt) {
  sim::DriveZebTable::Header axis;
  axis.name = "My Axis";
  // The table is put into the drive before Bound(), since the window prints what was read at the
  // start. Three commands fit on one page, hence the footer 1/1.
  ZebDrive().SetTable(axis, {sim::DriveZebTable::EntryImage(1, "Go Out", 500000, 20, 100),
                               sim::DriveZebTable::EntryImage(4, "Trigger", 77, 30, 60),
                               sim::DriveZebTable::EntryImage(3, "Press", -200000, 1500)});
  Bound();
  dialogs_.ExpectPrintDialog(true);
  form_->PrintAct->Execute();
  auto& printer = dynamic_cast<TRecordingPrinter&>(RequireApplication().Printer());
  ASSERT_EQ(printer.JobsEnded(), 1);
  ASSERT_EQ(printer.Pages().size(), 1u);
  const auto texts = PrintedTexts();
  const auto* header = Find(texts, "Configuration - My Axis");
  const auto* footer = Find(texts, "Page 1/1");
  ASSERT_TRUE(header && footer);
  EXPECT_TRUE(header->Font.Style & fsBold);
  EXPECT_GT(header->Font.Size, footer->Font.Size);
  // Centred between the margins of 20 and 10 mm on the A4 sheet.
  const TPrinterCapabilities sheet_size = printer.Capabilities();
  const double sheet = sheet_size.PhysicalWidth;
  const double centre = (header->Rect.Left + header->Rect.Right) / 2.0;
  // Measured in hundredths of a millimetre, the sheet is 21000 wide and the margins take 2000 and
  // 1000. The centre is 2000 + 18000 / 2 = 11000, about 0.524 of the width. The drawn rectangles
  // count from the printable area, so the physical offset is added before comparing.
  EXPECT_NEAR((centre + sheet_size.PhysicalOffsetX) / sheet, (2000 + (21000 - 3000) / 2.0) / 21000,
              0.01);
  EXPECT_NEAR((footer->Rect.Left + footer->Rect.Right) / 2.0, centre, sheet * 0.01);
  // The command table: a number column of 400, six of 2500.
  const auto* caption = Find(texts, " Caption");
  const auto* command = Find(texts, " Command");
  const auto* position = Find(texts, " Position");
  const auto* number = Find(texts, " 1");
  ASSERT_TRUE(caption && command && position && number);
  // Checks the ratio of the column widths, 2500 / 400 = 6.25, by the left edges of neighbouring
  // cells, which keeps it independent of the printer's resolution.
  EXPECT_NEAR(static_cast<double>(command->Rect.Left - caption->Rect.Left) /
                  (caption->Rect.Left - number->Rect.Left),
              2500.0 / 400, 0.2);
  EXPECT_NEAR(position->Rect.Left - command->Rect.Left, command->Rect.Left - caption->Rect.Left, 2);
  // The commands as their rows show them: the type's caption, values in the current units.
  const std::string type = form_->Rows()[0]->GetTypeText();
  // Makes sure that the row's caption differs from the internal type name. If they were equal, the
  // search for the caption and the count of zero at the end would contradict each other.
  EXPECT_NE(type, "AbsMove");
  Find(texts, " " + type);
  Find(texts, " Go Out");
  // The entry stores 500000, and with 10000 units to the millimetre this prints as 50 mm.
  Find(texts, "50 mm ");
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const auto& record) { return record.Text == " AbsMove"; }),
            0);
}

TEST_F(ZebAppFormTest, ThePrintoutListsTheSetupAsTheDriveHoldsIt) {
  TZebService& service = Bound();
  const struct {
    int cooling;
    std::array<bool, 3> inputs;
    std::vector<std::string> printed;
    std::vector<std::string> absent;
  } cases[] = {
      {2, {true, false, true}, {"Fan Cooling", "Enable", "/Stop"}, {"Home"}},
      {3, {false, false, false}, {"Water Cooling"}, {"Enable", "Home", "/Stop"}},
  };
  // Cooling 2 prints as fan and 3 as water, and the three input flags stand for Enable, Home and
  // /Stop in this order. The second case must not show what the first one printed, so this relies
  // on the printer's pages being those of the latest job.
  for (const auto& c : cases) {
    service.SetSetupValue(8304, c.cooling);
    service.InputUsed = c.inputs;
    dialogs_.ExpectPrintDialog(true);
    form_->PrintAct->Execute();
    const auto texts = PrintedTexts();
    Find(texts, "Page 2/4");  // 256 commands
    for (const std::string& text : c.printed) Find(texts, text);
    for (const std::string& text : c.absent) {
      EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                              [&](const auto& record) { return record.Text == text; }),
                0)
          << text;
    }
  }
}

// The drive's entry of the 1-based number as the table service reads it.
TRef<TSLRecord> DriveEntry(sim::DriveZebTable& drive, int number) {
  // Decoding turns the drive's raw bytes into a record, so the tests can compare single values by
  // their key.
  return DecodeZebTableEntry(drive.Entry(number));
}

TEST_F(ZebAppFormTest, BindingMakesARowPerCommandShowingItsEntry) {
  Bound();
  const auto& rows = form_->Rows();
  ASSERT_EQ(rows.size(), 256u);
  const TCmdLineView& first = *rows[0];
  EXPECT_EQ(first.RowPanel->Parent(), form_->CmdGroupPageControl->Pages(0));
  // Row 255 is on page 255 / 8 = 31, the last one.
  EXPECT_EQ(rows[255]->RowPanel->Parent(), form_->CmdGroupPageControl->Pages(31));
  EXPECT_EQ(rows[255]->FCmdNumber->Caption(), "256");
  EXPECT_EQ(first.RowPanel->Height(), 26);
  EXPECT_EQ(first.FCmdType->Height(), 21);
  EXPECT_EQ(first.FCmdCaption->Text(), "Go Out");
  EXPECT_EQ(first.FValueEdit->Text(), "50");
  EXPECT_EQ(first.FValueUnit->Caption(), "mm");
  EXPECT_TRUE(first.FValueEdit->Visible());
  EXPECT_EQ(first.FGoButton->Caption(), "Go");
  EXPECT_TRUE(first.FCmdType->Enabled());  // PC control, not enabled: edits allowed
  EXPECT_EQ(rows[1]->FSpeedEdit->Text(), "50");
  EXPECT_EQ(rows[1]->FSpeedUnit->Caption(), "%");
}

// The cases build on each other: the first stores 25 mm, and the refused ones after it must fall
// back to that value. Storage units differ by field: 25 mm is 250000, 75 % is 75 and a payload of
// 0.4 is 400.
TEST_F(ZebAppFormTest, ATypedValueIsRoundedCheckedAndWrittenToTheDrive) {
  TZebService& service = Bound();
  const struct {
    int row;
    TEdit* TCmdLineView::*field;
    std::string typed;
    std::string shown;
    const char* key;
    int64_t stored;       // in the drive's entry afterwards
    std::string refusal;  // part of the box's text; the drive keeps its entry
  } cases[] = {
      {0, &TCmdLineView::FValueEdit, "25.004", "25", "Value", 250000, ""},
      {0, &TCmdLineView::FValueEdit, "25.00", "25", "Value", 250000, ""},  // unchanged
      {0, &TCmdLineView::FValueEdit, "-5", "25", "Value", 250000, "position must lie between"},
      {0, &TCmdLineView::FValueEdit, "abc", "25", "Value", 250000, "not a valid floating"},
      {1, &TCmdLineView::FSpeedEdit, "75.4", "75", "SpeedPercent", 75, ""},
      {1, &TCmdLineView::FSpeedEdit, "151", "75", "SpeedPercent", 75, "between 0 and 150 %"},
      {1, &TCmdLineView::FPayloadEdit, "0.4", "0.4", "ExtraPayload", 400, ""},
      {1, &TCmdLineView::FPayloadEdit, "-1", "0.4", "ExtraPayload", 400, "must not be negative"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TCmdLineView& row = *form_->Rows()[c.row];
    TEdit& edit = *(row.*c.field);
    // "25.00" differs from the shown text but has the value already stored. The field goes back to
    // "25" and nothing is written.
    const bool changes = c.refusal.empty() && c.typed != "25.00";
    if (!c.refusal.empty()) dialogs_.ExpectMessage(c.refusal, mrOk);
    edit.SetText(c.typed);
    form_->RowChanged(edit);
    EXPECT_EQ(edit.Text(), c.shown);
    EXPECT_EQ(SentAfter(service).size(), changes ? 1u : 0u);
    EXPECT_EQ(DriveEntry(ZebDrive(), c.row + 1)->GetInteger(c.key), c.stored);
    // The service's own copy is checked beside the drive's entry, because a refused value must
    // leave both as they were.
    EXPECT_EQ(service.Table().GetCommand(c.row).GetInteger(c.key), c.stored);
  }
}

TEST_F(ZebAppFormTest, ANewTypeAndANewCaptionGoToTheDrive) {
  TZebService& service = Bound();
  TCmdLineView& row = *form_->Rows()[3];  // no operation
  // A command without operation has no value to edit, so its field is hidden until the new type
  // brings one.
  EXPECT_FALSE(row.FValueEdit->Visible());
  const int absolute = zeb_manager_.IndexOfCommand("AbsMove");
  ASSERT_GE(absolute, 0);
  row.SelectCommandIndex(absolute);
  form_->RowChanged(*row.FCmdType);
  EXPECT_EQ(SentAfter(service).size(), 1u);
  EXPECT_EQ(DriveEntry(ZebDrive(), 4)->GetTypeName(), "AbsMove");
  EXPECT_TRUE(row.FValueEdit->Visible());
  // Reporting a change without a new value must not cause a write; the comparison is with the
  // stored entry, not with the fact that the field reported.
  form_->RowChanged(*row.FCmdType);  // the same type again
  EXPECT_EQ(SentAfter(service).size(), 0u);

  row.FCmdCaption->SetText("Back Home");
  form_->RowChanged(*row.FCmdCaption);
  EXPECT_EQ(SentAfter(service).size(), 1u);
  EXPECT_EQ(DriveEntry(ZebDrive(), 4)->GetString("Caption"), "Back Home");
  form_->RowChanged(*row.FCmdCaption);  // unchanged
  EXPECT_EQ(SentAfter(service).size(), 0u);
}

// The box names the command and the drive, keeps the drive's error text and is the window's.
TEST_F(ZebAppFormTest, AnEntryTheDriveRefusesShowsTheDrivesErrorInABox) {
  TZebService& service = Bound();
  ZebDrive().Fail(0x12, sim::DriveZebTable::kBadRequest);
  TCmdLineView& row = *form_->Rows()[0];
  row.FCmdCaption->SetText("Refused");
  const std::string error = "Command 1 of the position table could not be written to My Zeb on "
                            "COM1: " + GetDeviceErrorText(sim::DriveZebTable::kBadRequest);
  dialogs_.ExpectMessage(error, mrOk);
  form_->RowChanged(*row.FCmdCaption);
  SentAfter(service);
  // The service posts the box to the window's loop.
  EXPECT_TRUE(PumpUntil([&] {
    // The empty post gives HandleMessage() something to handle on each pass, even while the
    // service has not posted its box yet.
    application_.Post([] {});
    application_.HandleMessage();
    return dialogs_.Verify().empty();
  }));
  EXPECT_EQ(dialogs_.Messages().back(), error);
  EXPECT_EQ(dialogs_.MessageCaptions().back(), form_->Caption());
  EXPECT_EQ(DriveEntry(ZebDrive(), 1)->GetString("Caption"), "Go Out");
}

TEST_F(ZebAppFormTest, TeachingTakesTheDemandPositionOnOKOnly) {
  TZebService& service = Bound();
  // The demand position has to arrive with a status first, as it is the value taught: 412300 is
  // 41.23 mm at 10000 units to the millimetre.
  ASSERT_TRUE(PumpUntil([&] { return service.DemandPos == 412300; }));
  TCmdLineView& row = *form_->Rows()[2];  // press to position, 20 mm
  // Cancel has to come first: it must leave the preset 200000, which a preceding OK would already
  // have replaced by 412300.
  for (const int answer : {mrCancel, mrOk}) {
    SCOPED_TRACE(answer);
    dialogs_.ExpectModal("ZebTeachForm", [answer](TForm& dialog) {
      auto& teach = dynamic_cast<TZebTeachForm&>(dialog);
      (answer == mrOk ? teach.OKBtn : teach.CancelBtn)->Click();
      teach.Close();
    });
    row.FEditButton->Click();
    SentAfter(service);
    const int64_t expected = answer == mrOk ? 412300 : 200000;
    EXPECT_EQ(DriveEntry(ZebDrive(), 3)->GetInteger("Value"), expected);
    EXPECT_EQ(row.FValueEdit->Text(), answer == mrOk ? "41.23" : "20");
  }
  // Not while the drive is in error.
  service.Hold = true;
  // The hold set above keeps a status poll from replacing this error state before the click. No
  // dialog is scripted here, only the box that refuses.
  service.ControllerState = 4;
  dialogs_.ExpectMessage("can only be taught", mrOk);
  row.FEditButton->Click();
  service.Hold = false;
}

// The cases run in order, since the last one expects the page the third one brought up. Command 12
// has index 11 and so lies on page 11 / 8 = 1.
TEST_F(ZebAppFormTest, TheRunningRowIsColouredAfterTheStatusAndItsPageComesToTheFront) {
  Bound();
  const struct {
    uint16_t command;
    uint16_t flags;
    TColor colour;  // of the running row; the others have the button face
    int page;
  } cases[] = {
      {2, 0x06, TZebAppForm::kRunningColor, 0},  // active
      {2, 0x02, clSilver, 0},                    // done
      {12, 0x06, TZebAppForm::kRunningColor, 1},
      {0xFFFF, 0x02, clDefault, 1},  // none: the page stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    sim::DriveZebTable::Status status;
    status.controller_state = 8;
    status.actual_cmd = c.command;
    status.status_flags = c.flags;
    ZebDrive().SetStatus(status);
    const std::string shown = c.command == 0xFFFF ? "No command" : std::to_string(c.command);
    ASSERT_TRUE(StatusPolls(2));
    EXPECT_EQ(form_->ActCmdValue->Caption(), shown);
    for (const TCmdLineView* row : form_->Rows()) {
      // Rows count from 0 and the drive's commands from 1. For 0xFFFF this gives 65534, which no
      // row has, so every row is expected in the default colour.
      const bool running = row->CommandIndex() == c.command - 1;
      ASSERT_EQ(row->LeftPanel->Color(), running ? c.colour : clDefault) << row->CommandIndex();
      ASSERT_EQ(row->RightPanel->Color(), row->LeftPanel->Color());
    }
    EXPECT_EQ(form_->CmdGroupPageControl->ActivePageIndex(), c.page);
  }
}

TEST(ZebSequenceTest, PiecesFillPauseAndCommandSlots) {
  auto texts = MakeRef<TSLDictionary>();
  // Each text is its own key, so an error can be compared by the name of its message without
  // loading a language.
  for (const char* key : {"SeqTwoPause", "InvalidSeqCmdNo", "InvalidPauseTime", "MaxSeqLength"}) {
    texts->SetString(key, key);
  }
  std::string long_text = "1";
  // This gives 17 commands. Each takes a pause slot and a command slot, and 33 slots have room for
  // only 16 such pairs, so the last command is one too many.
  for (int i = 0; i < 16; ++i) long_text += ",1";
  // Blanks around a piece, a capital P and a comma at the end are accepted, while an empty piece
  // between two commas is not. A pause may be 0 to 60000 and commands count from 1. On an error
  // the slots filled before the bad piece keep their values, as "1,,2" shows with 0, 1.
  const struct {
    std::string text;
    std::vector<int32_t> first;
    std::string error;
  } cases[] = {
      {"1,2", {0, 1, 0, 2, 0}, ""},
      {" p0 ,\t3 , P60000, 4,", {0, 3, 60000, 4, 0}, ""},
      {"", {0, 0}, ""},
      {"p100,p200", {100, 0}, "SeqTwoPause"},
      {"p60001,1", {0, 0}, "'p60001' InvalidPauseTime"},
      {"0", {0, 0}, "'0' InvalidSeqCmdNo"},
      {"1,,2", {0, 1, 0, 0}, "'' InvalidSeqCmdNo"},
      {long_text, {0, 1, 0, 1}, "MaxSeqLength"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TZebSequence sequence = TZebSequence::Parse(c.text, 10, *texts);
    EXPECT_EQ(sequence.Error, c.error);
    // Only as many slots are compared as the case lists, so each case names just the start of the
    // sequence.
    EXPECT_EQ(std::vector<int32_t>(sequence.Slots.begin(), sequence.Slots.begin() + c.first.size()),
              c.first);
  }
}

}  // namespace
}  // namespace tav
