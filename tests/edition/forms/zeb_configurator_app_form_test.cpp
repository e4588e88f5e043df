// The configurator window on the edition drive: what it shows of the drive and its table, the
// edits of entries, jogging, the pages and the motor wizard's end.
#include "edition/forms/configurator/zeb_configurator_app_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/language/program_languages.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "script/paths/program_path.h"
#include "tests/edition/forms/recording_edition_shell.h"
#include "tests/edition/zeb_service_fixture.h"
#include "tests/support/hex_text.h"
#include "tests/support/pump.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// "Go" (master 60, sub 2) to -1 count, named "Go".
const std::string kGoImage = std::string("\x01\xA7\x05\x00\x20\x3C\xFF\xFF\xFF\xFF", 10) +
                             std::string(28, '\0') + std::string("Go\0\0", 4);

// Whether a request begins with the bytes.
bool Began(const Strings& requests, const std::string& start) {
  // Position 0 is the one place rfind may match here, so this is a prefix test: "06 06" finds a
  // request that starts with those bytes, whatever follows them.
  return std::any_of(requests.begin(), requests.end(),
                     [&](const std::string& request) { return request.rfind(start, 0) == 0; });
}

// The tests share one path: prepare the table image, open the window with Shown(), act on its
// controls as a user would, let the drive settle, then compare the controls with the table, the
// variables or the requests. Expected dialogs are announced before the action that raises them.
class ZebConfiguratorAppFormTest : public test::ZebServiceFixture {
 protected:
  ZebConfiguratorAppFormTest() {
    application_.SetDialogs(&dialogs_);
    AnswerBoxes();
    languages_.LoadFromFile(DataPath("program/LanguageDef/LanguageDef.csv"));
    ProgramLanguages.InfoSysLanguage = "English";
    // The global points at a member of this fixture, so the destructor has to clear it before the
    // member goes.
    EditionShell = &shell_;
  }
  ~ZebConfiguratorAppFormTest() override {
    EditionShell = nullptr;
    // The window goes while the application, the dialogs and the device it uses still exist.
    // Verify() comes after it, so a dialog raised by the closing window would be counted too.
    form_.reset();
    EXPECT_EQ(dialogs_.Verify(), "");
  }

  // The window on the drive once its first refresh has come.
  TZebConfiguratorAppForm& Shown(uint16_t status_word = 0xC000) {
    // The default status word is the one of a drive whose firmware runs; a test that needs another
    // state passes its own word or changes it later.
    device_ = &OpenZeb("ZebDrive", status_word);
    EXPECT_TRUE(DriveStarted());
    window_.Disconnect();  // the window is the service's one client
    form_ = std::make_unique<TZebConfiguratorAppForm>(nullptr);
    form_->AttachDevice(*device_);
    // The first refresh has to be through here, or its requests would mix with those a test counts
    // later.
    EXPECT_TRUE(Settle(*device_));
    return *form_;
  }
  // Valid only after Shown(), which sets device_; before that the pointer is null.
  TZebConfiguratorService& Service() { return Zeb(*device_); }
  // Steps until the window shows what done asks for.
  bool Until(const std::function<bool()>& done) { return PumpUntil(done); }
  // The writes of the drive's variable since the last call, in hexadecimal.
  Strings Writes(const std::string& code) {
    // AllRequests() hands over what has gathered and starts afresh, so requests with another code
    // are dropped by this call as well. A test calls it once, with the result ignored, to forget
    // what came before its action.
    Strings writes;
    for (const std::string& request : AllRequests()) {
      if (request.rfind(code, 0) == 0) writes.push_back(request);
    }
    return writes;
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  test::RecordingEditionShell shell_;
  // Not owned: a test may free the device through the manager while the window is still open.
  TDevice* device_ = nullptr;
  std::unique_ptr<TZebConfiguratorAppForm> form_;
};

TEST_F(ZebConfiguratorAppFormTest, AttachingShowsTheDriveTheTableAndTheCommandTypes) {
  // The image is set before the window opens, so that the first reading of the table already finds
  // it.
  table_.SetImage(1, kGoImage);
  TZebConfiguratorAppForm& form = Shown();
  // The homed flag comes with the drive's live data, which may arrive later than the table, hence
  // the wait before the other values are compared.
  ASSERT_TRUE(Until([&] { return form.HomedflagValueLbl->Caption() == "Yes"; }));
  EXPECT_TRUE(form.MainPanel->Visible());
  EXPECT_EQ(form.ActStateValueLbl->Caption(), "Enabled");
  EXPECT_EQ(form.ActStateLbl->Caption(), "Operating State:");
  EXPECT_EQ(form.ActPosValueLbl->Caption(), "0.01 m");
  EXPECT_EQ(form.Setting->ActivePage(), form.SettingsTabSheet);
  // Rows count from 0 and entries from 1: row 0 is entry 1, the one set above, and row 254 is
  // entry 255.
  ASSERT_EQ(form.ListView->Count(), 255);
  EXPECT_EQ(form.ListView->Item(0)->SubItem(0), "Go");
  EXPECT_EQ(form.ListView->Item(0)->SubItem(1), form.CommandTypeCbo->Items()[0]);
  EXPECT_EQ(form.ListView->Item(1)->SubItem(0), "");
  EXPECT_EQ(form.CommandTypeCbo->Items().Count(),
            static_cast<int>(Service().Definitions().size()));
  EXPECT_TRUE(form.JogPPBtn->Visible());
  EXPECT_FALSE(form.StatusMsgLbl->Visible());
}

// The main window of the edition opens maximised; saving to flash shows the hourglass over the
// program and keeps the window disabled until the service reports the save.
TEST_F(ZebConfiguratorAppFormTest, TheWindowIsMaximisedAndASaveToFlashWaitsUnderTheHourglass) {
  TZebConfiguratorAppForm& form = Shown();
  EXPECT_EQ(form.WindowState(), wsMaximized);
  ASSERT_TRUE(Until([&] { return form.MainPanel->Enabled(); }));
  form.SaveToFlashAct->Execute();
  // Nothing is pumped between Execute() and these two checks, so the wait has to begin within the
  // action itself and not with the drive's answer.
  EXPECT_EQ(application_.Cursor(), crHourGlass);
  EXPECT_FALSE(form.MainPanel->Enabled());
  ASSERT_TRUE(Until([&] { return application_.Cursor() == crDefault; }));
  EXPECT_TRUE(form.MainPanel->Enabled());
}

// A save that the drive refuses ends the hourglass too, and the window says that the table was
// not saved and why.
TEST_F(ZebConfiguratorAppFormTest, ASaveToFlashTheDriveRefusesIsToldAndEndsTheWait) {
  TZebConfiguratorAppForm& form = Shown();
  ASSERT_TRUE(Until([&] { return form.MainPanel->Enabled(); }));
  // 0x85 is 133 in decimal, the number the message below must show.
  table_.Refuse(0x08, 0x85);
  dialogs_.ExpectMessage(
      "The table was not saved permanently: Vesk error: 133 (the drive refused it).", mrOk);
  form.SaveToFlashAct->Execute();
  ASSERT_TRUE(Until([&] { return application_.Cursor() == crDefault; }));
  EXPECT_TRUE(form.MainPanel->Enabled());
  // Checked here as well as in the destructor: the message must have been shown by the time the
  // wait is over.
  EXPECT_EQ(dialogs_.Verify(), "");
  EXPECT_EQ(table_.Saves(), 0);
}

TEST_F(ZebConfiguratorAppFormTest, ADeviceWithoutTheServiceLeavesTheWindowEmpty) {
  // Shown() is not used, since it expects a drive that has started. The window is a local one and
  // is gone before the fixture's destructor runs.
  TDevice& device = CreateDrive("DriveOffline");
  dialogs_.ExpectMessage("ZebConfiguratorAppForm: service not found!", mrOk);
  TZebConfiguratorAppForm form(nullptr);
  form.AttachDevice(device);
  EXPECT_EQ(form.Service(), nullptr);
  EXPECT_FALSE(form.MainPanel->Visible());
  EXPECT_EQ(form.ListView->Count(), 0);
}

TEST_F(ZebConfiguratorAppFormTest, ALogoutEmptiesTheWindow) {
  TZebConfiguratorAppForm& form = Shown();
  // A row is selected first, so that SelectedNumber() has something to lose; without it the 0
  // expected below would prove nothing.
  form.ListView->UserSelect({0}, 0);
  form.LogoutAct->Execute();
  ASSERT_TRUE(Until([&] { return manager_.GetDeviceCount() == 0; }));
  // The device, freed in its own step, goes at the manager's next one (the fixture's own pump
  // looks at the device's status service, which is gone).
  int steps = 0;
  // The condition fails three times and holds at the fourth look, which gives the scheduler a few
  // steps to run instead of waiting for a state.
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [&] { return ++steps > 3; }));
  EXPECT_EQ(form.Service(), nullptr);
  EXPECT_EQ(form.ListView->Count(), 0);
  EXPECT_EQ(form.CommandTypeCbo->Items().Count(), 0);
  EXPECT_FALSE(form.MainPanel->Visible());
  EXPECT_EQ(form.SelectedNumber(), 0);
  // The enabled state of the two actions is brought up to date by Update(), called by hand here
  // before it is read.
  form.LogoutAct->Update();
  form.LoginAct->Update();
  EXPECT_FALSE(form.LogoutAct->Enabled());
  EXPECT_TRUE(form.LoginAct->Enabled());
  form.LoginAct->Execute();
  // The table window's questions came before the drive went.
  EXPECT_EQ(shell_.asked, (Strings{"table window's questions", "login Zeb"}));
}

// A device freed behind the window's back leaves it without one, not with a dangling one.
TEST_F(ZebConfiguratorAppFormTest, ADeviceFreedElsewhereIsForgotten) {
  TZebConfiguratorAppForm& form = Shown();
  // The manager frees the device directly, without the window's logout. No step is pumped before
  // the checks, so the window must let go of it during this very call.
  manager_.DestroyDevice(*device_);
  EXPECT_EQ(form.Service(), nullptr);
  EXPECT_EQ(form.Device(), nullptr);
  EXPECT_EQ(form.ListView->Count(), 0);
  // A press on the jog button without a device must neither fail nor start the timer, and a late
  // tick must be harmless too.
  form.JogPPBtn->UserMouseDown(mbLeft, 0, 5, 5);
  form.Timer1->Fire();
  EXPECT_FALSE(form.Timer1->Enabled());
}

TEST_F(ZebConfiguratorAppFormTest, TwoSelectedRowsHideTheEntryAndDeleteClearsBoth) {
  table_.SetImage(3, kGoImage);
  table_.SetImage(4, kGoImage);
  TZebConfiguratorAppForm& form = Shown();
  form.ListView->UserSelect({2}, 2);
  EXPECT_EQ(form.Setting->ActivePage(), form.CmdTabSheet);
  EXPECT_EQ(form.CommandIDEdt->Text(), "3");
  EXPECT_TRUE(form.CommandNameEdt->Visible());
  EXPECT_EQ(form.CommandNameEdt->Text(), "Go");
  EXPECT_TRUE(form.ParEdt[0]->Visible());
  // The command "Go" has a single parameter, so the first edit shows and the second stays hidden.
  EXPECT_FALSE(form.ParEdt[1]->Visible());
  form.ListView->UserSelect({2, 3}, 3);
  EXPECT_TRUE(form.CommandIDSelLbl->Visible());
  EXPECT_EQ(form.CommandIDEdt->Text(), "");
  // The list names its element type because the controls are of different classes, from which no
  // common type could be deduced.
  for (TControl* hidden : std::initializer_list<TControl*>{
           form.CommandNameEdt, form.CommandTypeCbo, form.ParEdt[0], form.CmdStartBtn}) {
    EXPECT_FALSE(hidden->Visible());
  }
  // Forgets the requests made while the window opened and the rows were selected, so that the
  // comparison below holds those of the delete alone.
  TableRequests();
  form.DeleteEntryAct->Execute();
  ASSERT_TRUE(Settle(*device_));
  // Rows 2 and 3 are entries 3 and 4, and each is cleared by its own request: 04 followed by the
  // entry number.
  EXPECT_EQ(TableRequests(), (Strings{"00", "04 03", "04 04"}));
  EXPECT_EQ(form.ListView->Item(2)->SubItem(0), "");
  EXPECT_EQ(form.ListView->Item(3)->SubItem(0), "");
}

TEST_F(ZebConfiguratorAppFormTest, ACommandTypeFillsDefaultsAndTheSameTypeStillDownloads) {
  TZebConfiguratorAppForm& form = Shown();
  // Row 5 is entry 6, for which no image was set, so it starts without a type and without
  // parameters.
  form.ListView->UserSelect({5}, 5);
  EXPECT_FALSE(form.ParEdt[0]->Visible());  // undefined
  // The position is looked up by caption, since the order of the list need not be that of the
  // definitions.
  const int go = form.CommandTypeCbo->Items().IndexOf(
      Service().Definitions().front()->GetCaption());
  TableRequests();
  form.CommandTypeCbo->UserSelect(go);
  ASSERT_TRUE(Settle(*device_));
  EXPECT_TRUE(Began(TableRequests(), "06 06"));
  EXPECT_EQ(form.ListView->Item(5)->SubItem(1), form.CommandTypeCbo->Items()[go]);
  EXPECT_TRUE(form.ParEdt[0]->Visible());
  EXPECT_EQ(form.ParEdt[0]->Text(), Service().GetEntry(6)->GetParameterText(0));
  // The same type again keeps the values typed since.
  form.ParEdt[0]->SetText("0.000007");
  // SetText() alone only changes the text; leaving the edit is what takes the value over, so the
  // exit is called by hand.
  form.ParEdt[0]->OnExit(*form.ParEdt[0]);
  ASSERT_TRUE(Settle(*device_));
  const std::string typed = form.ParEdt[0]->Text();
  form.CommandTypeCbo->UserSelect(go);
  ASSERT_TRUE(Settle(*device_));
  EXPECT_EQ(form.ParEdt[0]->Text(), typed);
  // The parameter starts at byte 6 of the image, lowest byte first: 0.000007 is 7 counts, stored
  // as 07 00 00 00. Had the second choice filled in the defaults again, both this and the text
  // above would differ.
  EXPECT_EQ(test::Hex(table_.Image(6)->substr(6, 4)), "07 00 00 00");
}

TEST_F(ZebConfiguratorAppFormTest, AParameterEditIsWrittenAndShowsTheStoredText) {
  table_.SetImage(1, kGoImage);
  TZebConfiguratorAppForm& form = Shown();
  form.ListView->UserSelect({0}, 0);
  form.ParEdt[0]->SetText("0.000005");
  form.ParEdt[0]->OnExit(*form.ParEdt[0]);
  ASSERT_TRUE(Settle(*device_));
  // The image began with FF FF FF FF here, which is -1; 0.000005 is 5 counts and replaces it.
  EXPECT_EQ(test::Hex(table_.Image(1)->substr(6, 4)), "05 00 00 00");
  EXPECT_EQ(form.ParEdt[0]->Text(), Service().GetEntry(1)->GetParameterText(0));
  EXPECT_EQ(form.ListView->Item(0)->SubItem(2), Service().GetEntry(1)->GetParameterCellText(0));
}

TEST_F(ZebConfiguratorAppFormTest, HoldingPlusPlusJogsAtOnceAndAtEveryTick) {
  TZebConfiguratorAppForm& form = Shown();
  ASSERT_TRUE(Until([&] { return form.JogPPBtn->Enabled(); }));
  ASSERT_TRUE(Settle(*device_));
  // Drops the requests made so far, so that the count at the end starts with the press.
  AllRequests();
  form.JogPPBtn->UserMouseDown(mbLeft, 0, 5, 5);
  EXPECT_DOUBLE_EQ(form.JogStep(), 0.001);
  EXPECT_TRUE(form.Timer1->Enabled());
  EXPECT_EQ(form.Timer1->Interval(), 150);
  ASSERT_TRUE(Settle(*device_));
  for (int tick = 0; tick < 6; ++tick) {  // a second at 150 ms
    form.Timer1->Fire();
    // Each tick's write is through before the next tick comes, so none can hide behind another in
    // the count.
    ASSERT_TRUE(Settle(*device_));
  }
  form.JogPPBtn->UserMouseUp(mbLeft, 0, 5, 5);
  EXPECT_FALSE(form.Timer1->Enabled());
  // Seven writes are one for the press and six for the ticks. The variable's number follows lowest
  // byte first: A0 17 is 0x17A0, which is 6048.
  EXPECT_EQ(Writes("89 01 A0 17").size(), 7u);  // 6048
  // E8 03 00 00 is 0x3E8, or 1000 counts, which is the step of 0.001 at 0.000001 a count.
  EXPECT_EQ(test::Hex(line_.drive.Memory().Parameter(6100).substr(0, 4)), "E8 03 00 00");
}

TEST_F(ZebConfiguratorAppFormTest, AJogEndsWhenTheWindowLosesTheRelease) {
  TZebConfiguratorAppForm& form = Shown();
  const struct {
    const char* what;
    std::function<void()> lose;
  } cases[] = {
      {"deactivated", [&] { form.ActivationChanged(false); }},
      {"hidden", [&] { form.Hide(); }},
      {"not homed", [&] {
         SetVariable(6005, 0);
         // A failed assertion leaves only this lambda, not the test; the checks in the loop still
         // run after it.
         ASSERT_TRUE(Until([&] { return !form.JogPBtn->Enabled(); }));
       }},
  };
  for (const auto& c : cases) {
    form.Show();
    // Each round shows the window and sets the homed bit again, because the case before may have
    // hidden the one or cleared the other. The button is enabled only once the window has read the
    // bit.
    SetVariable(6005, 1 << 11);
    ASSERT_TRUE(Until([&] { return form.JogNBtn->Enabled(); })) << c.what;
    form.JogNBtn->UserMouseDown(mbLeft, 0, 5, 5);
    // The single minus button goes a tenth of the step of the ++ button, in the other direction.
    EXPECT_DOUBLE_EQ(form.JogStep(), -0.0001) << c.what;
    c.lose();
    EXPECT_FALSE(form.Timer1->Enabled()) << c.what;
    EXPECT_EQ(form.JogStep(), 0) << c.what;
    ASSERT_TRUE(Settle(*device_));
  }
}

TEST_F(ZebConfiguratorAppFormTest, WarningsCycleThroughTheirBitsAndErrorsShowTheirCode) {
  TZebConfiguratorAppForm& form = Shown();
  // Two bits are set, 3 and 9, so there is a second warning to move on to and an end of the round
  // to return from.
  SetVariable(6013, (1 << 3) | (1 << 9));
  ASSERT_TRUE(Until([&] { return form.StatusMsgLbl->Visible(); }));
  EXPECT_TRUE(form.BlinkTimer->Enabled());
  EXPECT_EQ(form.StatusMsgLbl->Caption(), "Warning");
  EXPECT_EQ(form.StatusMsgDetailsLbl->Caption(), "Supply voltage low.");
  Strings shown;
  // The picture changes at every tick and the bit moves on when the picture comes back: 3 goes
  // dark, 9 lights up, 9 goes dark, then 3 lights up again.
  for (int tick = 0; tick < 4; ++tick) {
    form.BlinkTimer->Fire();
    shown.push_back(std::to_string(form.WarningBit()) + (form.WarnImage->Visible() ? "*" : ""));
  }
  EXPECT_EQ(shown, (Strings{"3", "9*", "9", "3*"}));  // "*": the picture shows
  SetVariable(6013, 0);
  SetVariable(6012, 0x1234);
  // The main state is the high byte of the variable, so 4 * 256 is state 4 with a low byte of 0.
  SetVariable(6006, 4 * 256);
  ASSERT_TRUE(Until([&] { return form.MessageKind() == TZebConfiguratorAppForm::mkError; }));
  form.BlinkTimer->Fire();
  EXPECT_EQ(form.StatusMsgLbl->Caption(), "Error 1234h");
  EXPECT_EQ(form.StatusMsgDetailsLbl->Caption(),
            "Position lag too large: the axis could not follow its demand position.");
  // The two error pictures take turns, so exactly one shows, whichever tick this is.
  EXPECT_NE(form.ErrorImage->Visible(), form.ErrorImage2->Visible());
  EXPECT_FALSE(form.WarnImage->Visible() || form.WarnImage2->Visible());
}

TEST_F(ZebConfiguratorAppFormTest, WarningFourteenTakesItsTextByTheMainState) {
  TZebConfiguratorAppForm& form = Shown();
  SetVariable(6006, 1 * 256);
  SetVariable(6013, 1 << 14);
  ASSERT_TRUE(Until([&] { return form.StatusMsgLbl->Visible(); }));
  EXPECT_EQ(form.StatusMsgDetailsLbl->Caption(), "The axis is not ready: switch Enable on.");
  SetVariable(6006, 8 * 256);
  // Waits for the new state to reach the live data; the tick that follows then has it at hand when
  // it picks the text.
  ASSERT_TRUE(Until([&] { return Service().LiveData().MainState() == 8; }));
  form.BlinkTimer->Fire();
  EXPECT_EQ(form.StatusMsgDetailsLbl->Caption(), "The axis waits for its enable.");
}

TEST_F(ZebConfiguratorAppFormTest, AWrongSequenceShowsItsErrorAndKeepsTheStoredOne) {
  TZebConfiguratorAppForm& form = Shown();
  const std::string stored = form.CmdSeqEdt->Text();
  AllRequests();
  form.CmdSeqEdt->SetText("p100, p200");
  form.CmdSeqEdt->OnExit(*form.CmdSeqEdt);
  // The refusal comes as one message box, and the edit goes back to the stored text instead of
  // keeping the wrong one.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(form.CmdSeqEdt->Text(), stored);
  ASSERT_TRUE(Settle(*device_));
  EXPECT_TRUE(Writes("8A").empty());
  form.CmdSeqEdt->SetText("1, p500");
  form.CmdSeqEdt->OnExit(*form.CmdSeqEdt);
  ASSERT_TRUE(Settle(*device_));
  // A valid sequence is shown as the service writes it, with a capital P. The pause of 500 is
  // 0x01F4, stored as F4 01.
  EXPECT_EQ(form.CmdSeqEdt->Text(), "1, P500");
  EXPECT_EQ(test::Hex(line_.drive.Memory().Parameter(9986)), "F4 01");
}

TEST_F(ZebConfiguratorAppFormTest, UnlimitedCyclesDisableTheCycleCount) {
  TZebConfiguratorAppForm& form = Shown();
  // The test needs a limited sequence to start from; were the box already checked, checking it
  // would change nothing.
  ASSERT_FALSE(form.SeqContChk->Checked());
  EXPECT_TRUE(form.NoOfCyclesEdt->Enabled());
  form.SeqContChk->SetChecked(true);  // as the user's click
  ASSERT_TRUE(Settle(*device_));
  EXPECT_TRUE(Service().IsSequenceUnlimited());
  EXPECT_FALSE(form.NoOfCyclesEdt->Enabled());
}

// An installation script that fails as it runs shows its refusal, as the tree window's Install
// Firmware does: as a warning of the window.
TEST_F(ZebConfiguratorAppFormTest, InstallFirmwareShowsTheErrorOfAScriptThatFailsAsItRuns) {
  // Running the script changes the current folder of the whole process, which would follow into
  // later tests.
  const std::filesystem::path folder_before = std::filesystem::current_path();
  test::TTempFolder folder;
  folder.WriteFile("refused.sct", "[B 'The image is for another drive.' raise ]");
  TZebConfiguratorAppForm& form = Shown();
  dialogs_.ExpectFileDialog(ProgramPath(folder.Path("refused.sct")));
  dialogs_.ExpectMessage("The image is for another drive.", mrOk);
  form.RunScriptAct->Execute();
  // The result is kept and asserted only after the folder is restored, since a failed assertion
  // here would return with the wrong one still set.
  const bool shown = Until([&] {
    application_.Post([] {});  // the error is posted to the loop
    application_.HandleMessage();
    return !dialogs_.Messages().empty();
  });
  std::filesystem::current_path(folder_before);  // the script ran in its folder
  ASSERT_TRUE(shown);
  EXPECT_EQ(dialogs_.Messages().back(), "The image is for another drive.");
  EXPECT_EQ(dialogs_.MessageCaptions().back(), form.Caption());
}

TEST_F(ZebConfiguratorAppFormTest, TheMotorWizardsEndAsksUntilYesAndStartsTheFirmware) {
  TZebConfiguratorAppForm& form = Shown();
  SetWords(0x8008);  // the wizard's write stopped the firmware
  // The window must know that the firmware has stopped before the wizard's end is reached, so the
  // test waits for the service to see the new status word.
  ASSERT_TRUE(Until([&] { return !Service().IsFirmwareRunning(); }));
  ASSERT_TRUE(Settle(*device_));
  AllRequests();
  // The first answer is Cancel and the question must come again; Verify() in the destructor would
  // report a second question that was never asked.
  dialogs_.ExpectMessage("The firmware must be restarted", mrCancel);
  dialogs_.ExpectMessage("The firmware must be restarted", mrYes);
  form.MotWizAct->Execute();
  ASSERT_TRUE(Settle(*device_));
  const Strings requests = AllRequests();
  // Compares the whole request, unlike Began(): the start is the single byte 20, and other
  // requests may stand around it.
  EXPECT_NE(std::find(requests.begin(), requests.end(), "20"), requests.end());
}

}  // namespace
}  // namespace tav
