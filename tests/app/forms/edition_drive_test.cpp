// The edition's sample drive plays, as the README has the user try it: the configurator window's
// Enable, Home, table entries, jog buttons, sequencer and IO control move the drive that
// drive_sim --edition serves, and the window shows what it does; its "Setup..." opens the motor
// wizard on the actuator definition the program folder ships for the drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "edition/configurator/zeb_configurator_service.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "tests/app/forms/edition_drive_fixture.h"
#include "tests/sim/little_endian.h"
#include "tools/motor_wizard/dialog/motor_wizard_dialog.h"
#include "tools/motor_wizard/finish_chk_form.h"
#include "ui/controls/check_box.h"
#include "ui/lists/list_view.h"

namespace tav {
namespace {

class EditionDriveTest : public testing::Test, public test::EditionDriveFixture {
 protected:
  // The user's action, once the window takes actions again: its handlers drop what comes while
  // the service's update is pending.
  void WhenReady(TZebConfiguratorAppForm& window, const std::function<void()>& act) {
    ASSERT_TRUE(RunUntil(window, [&] { return !window.Service()->Provider().UpdatePending(); }));
    act();
  }
  // Runs until the window shows the state (and, where given, the actual position).
  void Await(TZebConfiguratorAppForm& window, const std::string& state,
             const std::string& position = "") {
    ASSERT_TRUE(RunUntil(window, [&] {
      return window.ActStateValueLbl->Caption() == state &&
             (position.empty() || window.ActPosValueLbl->Caption() == position);
    })) << "the window shows " << window.ActStateValueLbl->Caption() << " at "
        << window.ActPosValueLbl->Caption() << ", not " << state << " " << position;
  }
  uint64_t Slot(uint16_t upid) {
    return sim::ReadLittleEndian(drive_.Memory().Parameter(upid), 0, 2);
  }
};

TEST_F(EditionDriveTest, EnableHomeAnEntrysStartAndAJogMoveTheSlider) {
  LoginToDrive([this](TZebConfiguratorAppForm& window) {
    Await(window, "Enabled", "12.35 mm");
    WhenReady(window, [&] { window.EnableChk->UserClick(); });
    Await(window, "Disabled");
    EXPECT_FALSE(window.JogPBtn->Enabled());
    WhenReady(window, [&] { window.EnableChk->UserClick(); });
    Await(window, "Enabled");
    WhenReady(window, [&] { window.HomeChk->UserClick(); });
    Await(window, "Homing");
    Await(window, "Enabled", "0.00 mm");
    EXPECT_EQ(window.HomedflagValueLbl->Caption(), "Yes");
    window.ListView->UserSelect({0}, 0);  // "Out": to 50 mm at 25 mm/s
    WhenReady(window, [&] { window.CmdStartBtn->Click(); });
    Await(window, "Going To Position");
    EXPECT_EQ(window.TargetPosValueLbl->Caption(), "50.00 mm");
    EXPECT_EQ(window.InPositionflagValueLbl->Caption(), "No");
    EXPECT_EQ(window.ActCmdValueLbl->Caption(), "1");
    Await(window, "Enabled", "50.00 mm");
    EXPECT_EQ(window.InPositionflagValueLbl->Caption(), "Yes");
    WhenReady(window, [&] {
      window.JogPPBtn->UserMouseDown(mbLeft, 0, 5, 5);
      window.JogPPBtn->UserMouseUp(mbLeft, 0, 5, 5);
    });
    Await(window, "Enabled", "51.00 mm");
  });
}

TEST_F(EditionDriveTest, TheSequencerRunsItsEntriesWithTheirPauseAndShowsTheCycleTime) {
  LoginToDrive([this](TZebConfiguratorAppForm& window) {
    Await(window, "Enabled", "12.35 mm");
    const std::string first_cycle_time = window.CycleTimeValueLbl->Caption();
    WhenReady(window, [&] {
      window.CmdSeqEdt->UserFocus();
      window.CmdSeqEdt->UserEditText("1, p500, 2");
      window.SetActiveControl(nullptr);
    });
    ASSERT_TRUE(RunUntil(window, [&] { return Slot(9985) == 1 && Slot(9987) == 2; }));
    EXPECT_EQ(Slot(9986), 500u);
    WhenReady(window, [&] { window.SeqStartBtn->Click(); });
    ASSERT_TRUE(RunUntil(window, [&] {
      return window.ActCmdValueLbl->Caption() == "1" &&
             window.ActStateValueLbl->Caption() == "Going To Position";
    }));
    ASSERT_TRUE(RunUntil(window, [&] {
      return window.ActCmdValueLbl->Caption() == "2" &&
             window.ActStateValueLbl->Caption() == "Going To Position";
    }));
    Await(window, "Enabled", "0.00 mm");
    // Out from 12.345 mm to 50 mm at 25 mm/s, 0.5 s of pause, back to 0 at 50 mm/s.
    ASSERT_TRUE(RunUntil(window, [&] {
      return window.CycleTimeValueLbl->Caption() != first_cycle_time;
    }));
    EXPECT_EQ(window.CycleTimeValueLbl->Caption(), "3006.000 ms");
  });
}

TEST_F(EditionDriveTest, UnderIOControlTheDriveTakesItsEnableAndStopFromItsInputs) {
  LoginToDrive([this](TZebConfiguratorAppForm& window) {
    WhenReady(window, [&] { window.IOControlRadio->UserClick(); });
    ASSERT_TRUE(RunUntil(window, [&] {
      return window.IOEnableChk->Visible() && window.IOEnableChk->Checked() &&
             window.IOStopChk->Checked();
    }));
    Await(window, "Enabled");
    drive_.Memory().SetParameter(6060, sim::LittleEndian(1, 2));  // the /Stop input falls
    Await(window, "Disabled");
    EXPECT_FALSE(window.IOStopChk->Checked());
  });
}

// Start and Stop of the sequencer wait until the axis stands; while it moves, Enable or /Stop
// unticked stops the slider where it is and ends the sequence, which does not go on once the box
// is ticked again.
TEST_F(EditionDriveTest, EnableOrStopUntickedWhileTheAxisMovesEndsTheSequence) {
  LoginToDrive([this](TZebConfiguratorAppForm& window) {
    Await(window, "Enabled", "12.35 mm");
    WhenReady(window, [&] { window.SeqContChk->UserClick(); });  // Unlimited: it never ends alone
    WhenReady(window, [&] {
      window.CmdSeqEdt->UserFocus();
      window.CmdSeqEdt->UserEditText("1, 2");
      window.SetActiveControl(nullptr);
    });
    ASSERT_TRUE(RunUntil(window, [&] { return Slot(9985) == 1 && Slot(9987) == 2; }));
    for (TCheckBox* box : {window.EnableChk, window.StopChk}) {
      SCOPED_TRACE(box == window.EnableChk ? "Enable" : "/Stop");
      Await(window, "Enabled");
      EXPECT_TRUE(window.SeqStopBtn->Enabled());
      WhenReady(window, [&] { window.SeqStartBtn->Click(); });
      Await(window, "Going To Position");
      EXPECT_FALSE(window.SeqStopBtn->Enabled());
      EXPECT_FALSE(window.SeqStartBtn->Enabled());
      WhenReady(window, [&] { box->UserClick(); });
      Await(window, "Disabled");
      const std::string stopped_at = window.ActPosValueLbl->Caption();
      WhenReady(window, [&] { box->UserClick(); });
      Await(window, "Enabled", stopped_at);
      // Long enough for either entry to run: the slider stays.
      const int64_t ticked = clock_.Now();
      ASSERT_TRUE(RunUntil(window, [&] { return clock_.Now() > ticked + 5000; }));
      EXPECT_EQ(window.ActStateValueLbl->Caption(), "Enabled");
      EXPECT_EQ(window.ActPosValueLbl->Caption(), stopped_at);
    }
  });
}

// A target the drive cannot reach is refused with the table window's message: the positions lie
// between the drive's minimal and maximal position (9280, 9281; 0 and 100 mm), where a target
// is taken.
TEST_F(EditionDriveTest, ATargetOutsideTheDrivesPositionsIsRefused) {
  const struct {
    const char* typed;
    int64_t kept;  // um, on the drive
  } cases[] = {{"999", 50000}, {"-1", 50000}, {"100", 100000}, {"0", 0}};
  LoginToDrive([&](TZebConfiguratorAppForm& window) {
    Await(window, "Enabled");
    window.ListView->UserSelect({0}, 0);  // "Out": Move Absolute, Target 50 mm
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      const bool refused = c.kept == 50000;
      if (refused) {
        run_.dialogs.ExpectMessage("The position must lie between 0 mm and 100 mm.", mrOk);
      }
      WhenReady(window, [&] {
        window.ParEdt[0]->UserFocus();
        window.ParEdt[0]->UserEditText(c.typed);
        window.SetActiveControl(nullptr);
      });
      // The edit's download has ended and the window has read it.
      const TZebConfiguratorService& service = *window.Service();
      ASSERT_TRUE(RunUntil(window, [&] {
        return service.State() == TZebConfiguratorService::wsIdle && service.ChangeBits() == 0 &&
               !window.Service()->Provider().UpdatePending() &&
               sim::ReadLittleEndian(*table_.Image(1), 6, 4) ==
                   static_cast<uint64_t>(static_cast<uint32_t>(c.kept));
      }));
      EXPECT_EQ(run_.dialogs.Verify(), "");
    }
  });
}

// The drive falls silent while a sequence runs: the window says that the connection is lost
// instead of the state of a stopped firmware, shows no live value, disables the control, the
// setup and the edits that write to the drive, and refuses an edit of an entry; once the drive
// answers again, all of it comes back.
TEST_F(EditionDriveTest, ADriveLostDuringASequenceIsShownAndItsEditsRefused) {
  LoginToDrive([this](TZebConfiguratorAppForm& window) {
    Await(window, "Enabled", "12.35 mm");
    WhenReady(window, [&] {
      window.CmdSeqEdt->UserFocus();
      window.CmdSeqEdt->UserEditText("1, 2");
      window.SetActiveControl(nullptr);
    });
    ASSERT_TRUE(RunUntil(window, [&] { return Slot(9985) == 1 && Slot(9987) == 2; }));
    WhenReady(window, [&] { window.SeqStartBtn->Click(); });
    Await(window, "Going To Position");
    window.UpdateActions();
    EXPECT_EQ(window.StatusBar->PanelText(0), "Connected");
    drive_.SetSilent(true);
    Await(window, "Connection Lost");
    window.UpdateActions();
    EXPECT_EQ(window.StatusBar->PanelText(0), "Connection lost");  // as the table window says
    EXPECT_FALSE(window.CtrlPnl->Enabled());
    EXPECT_FALSE(window.MotWizAct->Enabled());
    EXPECT_FALSE(window.SaveToFlashAct->Enabled());
    for (TLabel* value : {window.ActPosValueLbl, window.DemPosValueLbl, window.TargetPosValueLbl,
                          window.HomedflagValueLbl, window.ActCmdValueLbl}) {
      EXPECT_EQ(value->Caption(), "");
    }
    EXPECT_FALSE(window.JogPBtn->Visible());
    EXPECT_FALSE(window.SeqStopBtn->Visible());
    for (TControl* edit : std::initializer_list<TControl*>{
             window.AxisNameEdt, window.CmdSeqEdt, window.CommandNameEdt, window.ParEdt[0]}) {
      EXPECT_FALSE(edit->Enabled());
    }
    // An edit that reaches the window all the same is refused: the entry stays as it was.
    window.ListView->UserSelect({0}, 0);
    const std::string name = window.CommandNameEdt->Text();
    window.CommandNameEdt->SetText("Elsewhere");
    window.CommandNameEdtExit();
    EXPECT_EQ(window.CommandNameEdt->Text(), name);
    EXPECT_EQ(window.ListView->Item(0)->SubItem(0), name);
    drive_.SetSilent(false);
    ASSERT_TRUE(RunUntil(window, [&] { return window.CtrlPnl->Enabled(); }));
    ASSERT_TRUE(RunUntil(window, [&] { return !window.ActPosValueLbl->Caption().empty(); }));
    EXPECT_TRUE(window.CommandNameEdt->Enabled());
    window.UpdateActions();
    EXPECT_EQ(window.StatusBar->PanelText(0), "Connected");
  });
}

// The drive names its module ZL-25 (6220), whose definition the program folder ships: each of its
// pages shows, and Finish writes the drive and starts its firmware again.
TEST_F(EditionDriveTest, SetupOpensTheMotorWizardOnTheShippedModuleAndItsFinishWritesTheDrive) {
  drive_.Memory().SetParameter(8264, sim::LittleEndian(0, 2));  // not yet configured
  LoginToDrive([this](TZebConfiguratorAppForm& window) {
    std::vector<std::string> pages;
    run_.dialogs.ExpectModal("MotorWizardDialog", [&](TForm& form) {
      auto& dialog = dynamic_cast<TMotorWizardDialog&>(form);
      EXPECT_EQ(dialog.LMADFFileLabel->Caption(), "ZL-25.adf");
      EXPECT_EQ(dialog.LMGuideUnitCbo->Text(), "GU-25");
      for (;;) {
        pages.push_back(dialog.PageNameCaption->Caption());
        if (!dialog.BtNext->Enabled()) break;
        dialog.BtNext->Click();
      }
      ASSERT_TRUE(dialog.BtFinish->Enabled());
      run_.dialogs.ExpectModal("FinishChkForm", [](TForm& check) {
        auto& changes = dynamic_cast<TFinishChkForm&>(check);
        EXPECT_EQ(changes.ListView1->Count(), 1);  // the configurator's marker alone
        changes.Button3->Click();
      });
      run_.dialogs.ExpectMessage("stop the firmware and write the parameters?", mrYes);
      dialog.BtFinish->Click();
      EXPECT_TRUE(RunUntil(window, [&] { return dialog.ModalResult() != mrNone; }));
      run_.dialogs.ExpectMessage("The firmware must be restarted", mrYes);
    });
    WhenReady(window, [&] { window.SetupBtn->Click(); });
    EXPECT_EQ(pages, (std::vector<std::string>{
                         "Step 1/4: Actuator Selection", "Step 2/4: Load Feed Forward",
                         "Step 3/4: Homing Settings", "Step 4/4: Motor Power Supply"}));
    Await(window, "Enabled");
    EXPECT_EQ(Slot(8264), 2u);  // made for the configurator
    EXPECT_EQ(drive_.Memory().Parameter(6220).substr(0, 5), "ZL-25");
    EXPECT_EQ(table_.Saves(), 1);  // the table was saved before the firmware stopped
  });
}

// The drive does not save its table when the wizard's Finish asks: the wizard says so, and the
// firmware, which would lose the table, goes on running with nothing written.
TEST_F(EditionDriveTest, AFinishWhoseTableSaveTheDriveRefusesStopsNothingAndSaysWhy) {
  drive_.Memory().SetParameter(8264, sim::LittleEndian(0, 2));  // not yet configured
  LoginToDrive([this](TZebConfiguratorAppForm& window) {
    table_.Refuse(0x08, 0x85);
    const size_t before = drive_.Requests().size();
    run_.dialogs.ExpectModal("MotorWizardDialog", [&](TForm& form) {
      auto& dialog = dynamic_cast<TMotorWizardDialog&>(form);
      while (dialog.BtNext->Enabled()) dialog.BtNext->Click();
      run_.dialogs.ExpectModal("FinishChkForm", [](TForm& check) {
        dynamic_cast<TFinishChkForm&>(check).Button3->Click();
      });
      run_.dialogs.ExpectMessage("stop the firmware and write the parameters?", mrYes);
      run_.dialogs.ExpectMessage(
          "The table was not saved on the drive: Vesk error: 133 (the drive refused it).", mrOk);
      dialog.BtFinish->Click();
      EXPECT_TRUE(RunUntil(window, [&] { return run_.dialogs.Verify().empty(); }));
      dialog.BtCancel->Click();
    });
    WhenReady(window, [&] { window.SetupBtn->Click(); });
    EXPECT_EQ(run_.dialogs.Verify(), "");
    const std::vector<std::string> requests = drive_.Requests();
    EXPECT_TRUE(std::none_of(requests.begin() + static_cast<std::ptrdiff_t>(before),
                             requests.end(), [](const std::string& request) {
                               return request[0] == '\x21';  // the firmware's stop
                             }));
    EXPECT_EQ(Slot(8264), 0u);
    EXPECT_EQ(table_.Saves(), 0);
    Await(window, "Enabled");
  });
}

// An entry the drive refused to write stays unsent: Exit asks once whether to write it and save
// the table in the drive; Yes writes it, saves the table to flash, and the program ends.
TEST_F(EditionDriveTest, ExitWritesTheEntriesNeverWrittenAndSavesTheTableOnYes) {
  LoginToDrive([this](TZebConfiguratorAppForm& window) {
    Await(window, "Enabled", "12.35 mm");
    window.ListView->UserSelect({0}, 0);
    drive_.SetRefusedAt(148, 2, 0x82);  // the entry's write, after the version
    run_.dialogs.ExpectMessage("Entry 1 of the command table could not be written", mrOk);
    WhenReady(window, [&] {
      window.CommandNameEdt->SetText("Elsewhere");
      window.CommandNameEdtExit();
    });
    ASSERT_TRUE(RunUntil(window, [&] {
      return !window.Service()->Unsent().empty() && run_.dialogs.Verify().empty();
    }));
    const int saves = table_.Saves();
    run_.dialogs.ExpectMessage("never written to the drive: 1. Write them and save the table",
                               mrYes);
    window.ExitAct->Execute();
    ASSERT_TRUE(RunUntil(window, [] { return MainForm->WindowList().empty(); }));
    EXPECT_EQ(table_.Saves(), saves + 1);
    EXPECT_TRUE(window.Service()->Unsent().empty());
  });
}

}  // namespace
}  // namespace tav
