// The IO and regeneration resistor dialogs over the table service of the table drive, values in
// the Metric system (times in ms, the threshold in V).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edition/forms/setup/zeb_io_setup_mp_form.h"
#include "edition/forms/setup/zeb_io_setup_mt_form.h"
#include "edition/forms/setup/zeb_rr_setup_form.h"
#include "script/composites/sl_array.h"
#include "tests/edition/forms/zeb_dialog_fixture.h"

namespace tav {
namespace {

// Numbers of the setup values that are read through SetupValue(). The debounce time is held in ms
// and the threshold in hundredths of a volt, so 82 V is 8200.
constexpr int32_t kDebounceTime = 8481;
constexpr int32_t kResistorType = 8513;
constexpr int32_t kThresholdLevel = 8523;

// The three dialogs share the one service. The Shown functions call Setup() again each time, so a
// test must put its values into the service before it shows a dialog.
class ZebIORRSetupTest : public test::ZebDialogFixture {
 protected:
  TZebIOSetupMTForm& ShownMT() {
    mt_->Setup(Service(), units_, English());
    mt_->Show();
    return *mt_;
  }
  TZebIOSetupMPForm& ShownMP() {
    mp_->Setup(Service(), units_, English());
    mp_->Show();
    return *mp_;
  }
  TZebRRSetupForm& ShownRR() {
    rr_->Setup(Service(), units_, English());
    rr_->Show();
    return *rr_;
  }
  // The message joined from the texts of the keys and the literal pieces between them.
  std::string Joined(const std::vector<std::string>& keys_and_texts) {
    std::string joined;
    for (const std::string& piece : keys_and_texts) {
      // Names found in the dictionary are replaced by their texts; numbers and units such as "500"
      // or "V" pass through as they are.
      joined += English().NameExists(piece) ? Text(piece) : piece;
    }
    return joined;
  }

  TZebIOSetupMTForm* mt_ = new TZebIOSetupMTForm(&owner_);
  TZebIOSetupMPForm* mp_ = new TZebIOSetupMPForm(&owner_);
  TZebRRSetupForm* rr_ = new TZebRRSetupForm(&owner_);
};

// One exit check: the edit of a shown dialog, the text typed, the warning expected (empty when
// the value is taken) and the raw value the service holds after OK.
struct TExitCase {
  const char* what;
  // A function and not a pointer, because the dialog may be shown only after the case's setup has
  // been reset; it can also prepare the service first.
  std::function<TEdit&()> edit;
  std::string typed;
  std::vector<std::string> warning;
  // Reads the value from the service, either from the setup values or from FurtherSetup, depending
  // on where the dialog keeps it.
  std::function<int32_t(TZebService&)> stored;
  int32_t expected;
};

// The limits themselves are taken: 500 ms, 10 ms, 15 V and 88 V pass, the next values beyond them
// are refused. After a refusal the expected value is the one from before, for example a debounce
// time of 10 ms, since OK writes what the edit was put back to.
TEST_F(ZebIORRSetupTest, EachExitCheckTakesItsRangeAndWarnsWithTheJoinedTexts) {
  const auto debounce = [](TZebService& s) { return s.SetupValue(kDebounceTime); };
  const auto retardation = [](TZebService& s) { return s.FurtherSetup[zfRetardationTime]; };
  const auto jitter = [](TZebService& s) { return s.FurtherSetup[zfJitterTime]; };
  const auto level = [](TZebService& s) { return s.SetupValue(kThresholdLevel); };
  const auto mt_debounce = [this]() -> TEdit& {
    return *ShownMT().DebounceTimeEdt;
  };
  const auto mp_debounce = [this]() -> TEdit& {
    return *ShownMP().DebounceTimeEdt;
  };
  const auto mt_retardation = [this]() -> TEdit& {
    return *ShownMT().RetardationTimeEdt;
  };
  const auto mt_jitter = [this]() -> TEdit& {
    // Selection mode 2 is the one with the jitter filter; it has to be stored before showing, so
    // that the row of the jitter time is enabled.
    Service().FurtherSetup[zfSelectionMode] = 2;
    return *ShownMT().JitterTimeEdt;
  };
  const auto rr_level = [this]() -> TEdit& {
    // Without a resistor the threshold edit is disabled, so a type is chosen before the dialog is
    // shown.
    Service().SetSetupValue(kResistorType, 1);
    return *ShownRR().RRTurnOffEdt;
  };
  const std::vector<std::string> max_debounce = {"MaxDebounceTimeMsg1", "500", "ms",
                                                 "MaxDebounceTimeMsg2"};
  // The limits are written in volts here but compared with raw values: 15 V is 1500 and 88 V is
  // 8800, so 14.9 V, or 1490, falls short and 88.1 V, or 8810, is too much.
  const std::vector<std::string> level_range = {"RRLevelRangeMsg1", "15", "V", "RRLevelRangeMsg2",
                                                "88", "V", "RRLevelRangeMsg3"};
  const std::vector<TExitCase> cases = {
      {"0.5 s", mp_debounce, "500", {}, debounce, 500},
      {"0.51 s", mt_debounce, "510", max_debounce, debounce, 10},
      {"0.51 s reduced", mp_debounce, "510", max_debounce, debounce, 10},
      {"negative", mt_debounce, "-1", {"MinDebounceTimeMsg"}, debounce, 10},
      {"0", mt_debounce, "0", {}, debounce, 0},
      {"0.01 s", mt_retardation, "10", {}, retardation, 10},
      {"0.02 s", mt_retardation, "20",
       {"MaxRetardationTimeMsg1", "10", "ms", "MaxRetardationTimeMsg2"}, retardation, 0},
      {"negative retardation", mt_retardation, "-3", {"MinRetardationTimeMsg"}, retardation, 0},
      {"0.5 s jitter", mt_jitter, "500", {}, jitter, 500},
      {"0.6 s jitter", mt_jitter, "600", {"MaxJitterTimeMsg1", "500", "ms", "MaxJitterTimeMsg2"},
       jitter, 0},
      {"15 V", rr_level, "15", {}, level, 1500},
      {"88 V", rr_level, "88", {}, level, 8800},
      {"14.9 V", rr_level, "14.9", level_range, level, 8200},
      {"88.1 V", rr_level, "88.1", level_range, level, 8200},
      {"no number", mp_debounce, "abc", {"'abc' is not a valid floating point value"}, debounce,
       10},
  };
  for (const TExitCase& c : cases) {
    SCOPED_TRACE(c.what);
    TZebService& service = Service();
    // The reset has to come before c.edit(), which shows the dialog and thereby copies the
    // service's values into it.
    ResetSetup();
    TEdit& edit = c.edit();
    const std::string before = edit.Text();
    const std::string warning = Joined(c.warning);
    // The answer is scripted before typing, because the box opens while Enter is leaving the edit.
    if (!c.warning.empty()) dialogs_.ExpectMessage(warning, mrOk);
    Type(edit, c.typed);
    if (!c.warning.empty()) {
      EXPECT_EQ(dialogs_.Messages().back(), warning);
      EXPECT_EQ(edit.Text(), before);
      EXPECT_TRUE(edit.Focused());
    }
    // The edit is owned by its dialog, so the cast finds the right one of the three forms without
    // the case having to name it.
    auto& dialog = dynamic_cast<TZebSetupForm&>(*edit.Owner());
    // Before OK the service still holds the old value. Typing 500 over 10 therefore means
    // modified, whereas a refused 510 leaves 10 on both sides and the dialog unmodified.
    EXPECT_EQ(dialog.Modified(), c.stored(service) != c.expected);  // stored only by OK
    dialog.ApplyNewSetting();
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(c.stored(service), c.expected);
  }
}

TEST_F(ZebIORRSetupTest, SetupShowsTheStoredModesWithTheRowsThatGoWithThem) {
  TZebService& service = Service();
  // In order: retardation time 7 ms, jitter time 250 ms, selection mode 2, feedback mode 1 and
  // output 5.
  service.FurtherSetup = {7, 250, 2, 1, 5};
  service.InputUsed = {true, false, true};
  TZebIOSetupMTForm& dialog = ShownMT();
  EXPECT_EQ(dialog.Caption(), Text("IOSetupWindowTitle"));
  // The owner is 900 wide and 700 high with its corner at 100, 100; the dialog opens centred over
  // it.
  EXPECT_EQ(dialog.Left(), 100 + (900 - dialog.Width()) / 2);
  EXPECT_EQ(dialog.Top(), 100 + (700 - dialog.Height()) / 2);
  EXPECT_TRUE(dialog.BinaryCodedWithJitterFilterRadio->Checked());
  EXPECT_FALSE(dialog.TriggerWithRecipeRadio->Checked());
  // With the jitter filter chosen, the debounce and retardation rows are greyed but still show
  // their stored values.
  for (TControl* row : std::vector<TControl*>{dialog.DebounceTimeLbl, dialog.DebounceTimeEdt,
                                               dialog.RetardationTimeEdt,
                                               dialog.RetardationTimeUnitLbl}) {
    EXPECT_FALSE(row->Enabled());
  }
  EXPECT_TRUE(dialog.JitterTimeEdt->Enabled());
  EXPECT_TRUE(dialog.JitterTimeLbl->Enabled());
  EXPECT_EQ(dialog.JitterTimeEdt->Text(), "250");
  EXPECT_EQ(dialog.RetardationTimeEdt->Text(), "7");
  EXPECT_EQ(dialog.DebounceTimeEdt->Text(), "10");
  EXPECT_EQ(dialog.JitterTimeUnitLbl->Caption(), "ms");
  EXPECT_TRUE(dialog.CmdExecFBMode1->Checked());
  EXPECT_TRUE(dialog.CmdExecFBFixOutput->Enabled());
  EXPECT_EQ(dialog.CmdExecFBFixOutput->ItemIndex(), 5);
  EXPECT_TRUE(dialog.EnableChk->Checked());
  EXPECT_FALSE(dialog.HomeChk->Checked());
  EXPECT_FALSE(dialog.Modified());

  // Selection mode 0 swaps the rows: the retardation time can be edited again and the jitter time
  // cannot.
  dialog.TriggerWithRecipeRadio->UserClick();
  EXPECT_TRUE(dialog.RetardationTimeEdt->Enabled());
  EXPECT_FALSE(dialog.JitterTimeEdt->Enabled());
  dialog.CmdExecFBMode2->UserClick();
  EXPECT_FALSE(dialog.CmdExecFBFixOutput->Enabled());
  // The list is disabled in feedback mode 2, yet its selection is still stored: the last value
  // goes from 5 to 3.
  dialog.CmdExecFBFixOutput->UserSelect(3);
  dialog.HomeChk->UserClick();
  dialog.ApplyBtn->Click();
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  // Both times stay at 7 and 250 although one of their rows was always disabled; the modes become
  // 0 and 2.
  EXPECT_EQ(service.FurtherSetup, (std::array<int32_t, 5>{7, 250, 0, 2, 3}));
  EXPECT_EQ(service.InputUsed, (std::array<bool, 3>{true, true, true}));
}

// What the user does before Cancel, and whether Cancel then asks.
struct TCancelCase {
  const char* what;
  // Shows a dialog, does the user's action in it and returns it, so that the loop can cancel
  // whichever form was used.
  std::function<TZebSetupForm&()> act;
  bool asks;
};

// A tick does not mark the dialog as modified, so Cancel drops it without asking. A changed
// number, a radio button or a list choice does mark it.
TEST_F(ZebIORRSetupTest, CancelAsksAfterAChangedValueOrAChoiceButNotAfterATickOrAnUnchangedEdit) {
  const std::vector<TCancelCase> cases = {
      {"tick", [this]() -> TZebSetupForm& {
         ShownMT().EnableChk->UserClick();
         return *mt_;
       }, false},
      {"tick reduced", [this]() -> TZebSetupForm& {
         ShownMP().InvStopChk->UserClick();
         return *mp_;
       }, false},
      {"unchanged edit", [this]() -> TZebSetupForm& {
         TZebIOSetupMPForm& dialog = ShownMP();
         dialog.EnableChk->UserClick();
         // Leaving the edit with its own text stores an equal value, which does not count as a
         // change, even together with the tick before it.
         Type(*dialog.DebounceTimeEdt, dialog.DebounceTimeEdt->Text());
         return dialog;
       }, false},
      {"changed edit", [this]() -> TZebSetupForm& {
         Type(*ShownMT().JitterTimeEdt, "20");
         return *mt_;
       }, true},
      {"refused edit", [this]() -> TZebSetupForm& {
         // The box for the refused value is answered within the action. The edit then holds its
         // old value again, so Cancel has nothing to ask about.
         dialogs_.ExpectMessage(
             Joined({"RRLevelRangeMsg1", "15", "V", "RRLevelRangeMsg2", "88", "V", "RRLevelRangeMsg3"}),
             mrOk);
         Type(*ShownRR().RRTurnOffEdt, "100");
         return *rr_;
       }, false},
      {"selection", [this]() -> TZebSetupForm& {
         ShownMT().BinaryCodedWithTriggerRadio->UserClick();
         return *mt_;
       }, true},
      {"output list", [this]() -> TZebSetupForm& {
         ShownMT().CmdExecFBFixOutput->UserSelect(2);
         return *mt_;
       }, true},
      {"resistor", [this]() -> TZebSetupForm& {
         ShownRR().RRType2->UserClick();
         return *rr_;
       }, true},
  };
  for (const TCancelCase& c : cases) {
    SCOPED_TRACE(c.what);
    TZebService& service = Service();
    ResetSetup();
    // Remembered after the reset, to prove that cancelling a newly chosen resistor leaves the
    // stored type alone.
    const int32_t type = service.SetupValue(kResistorType);
    TZebSetupForm& dialog = c.act();
    // The resistor dialog has a question of its own, while both IO dialogs share one.
    const std::string question =
        Text(&dialog == rr_ ? "RRSetupCancelMsg" : "IOSetupCancelMsg");
    if (c.asks) {
      // No must keep the dialog open with its changes, so the second Cancel asks again, and Yes
      // then closes it.
      dialogs_.ExpectMessage(question, mrNo);
      dialog.CancelBtnClick();
      EXPECT_TRUE(dialog.Visible());
      dialogs_.ExpectMessage(question, mrYes);
    }
    dialog.CancelBtnClick();
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(dialog.ModalResult(), mrCancel);
    // The ticks from the actions must not have reached the service, whose inputs were cleared by
    // the reset.
    EXPECT_EQ(service.InputUsed, (std::array<bool, 3>{}));
    EXPECT_EQ(service.SetupValue(kResistorType), type);
    EXPECT_EQ(service.SetupValue(kDebounceTime), 10);
  }
}

TEST_F(ZebIORRSetupTest, WithoutAResistorTheThresholdIsDisabledAndStillWritten) {
  TZebService& service = Service();
  ASSERT_EQ(service.SetupValue(kResistorType), 0);
  TZebRRSetupForm& dialog = ShownRR();
  EXPECT_EQ(dialog.Caption(), Text("RRSetupWindowTitle"));
  EXPECT_TRUE(dialog.RRNone->Checked());
  EXPECT_EQ(dialog.RRNone->Caption(), Text("RRNone"));
  EXPECT_EQ(dialog.RRType1->Caption(), "DX04-25/45");
  EXPECT_FALSE(dialog.RRTurnOffEdt->Enabled());
  EXPECT_EQ(dialog.RRTurnOffEdt->Text(), "82");
  EXPECT_EQ(dialog.RRTurnOffUnitLbl->Caption(), "V");
  dialog.RRType1->UserClick();
  EXPECT_TRUE(dialog.RRTurnOffEdt->Enabled());
  dialog.RRNone->UserClick();
  EXPECT_FALSE(dialog.RRTurnOffEdt->Enabled());
  // Changed behind the open dialog, so that finding 8200 afterwards proves that Apply wrote the 82
  // V of the disabled edit and did not skip it.
  service.SetSetupValue(kThresholdLevel, 4000);
  dialog.ApplyBtn->Click();
  EXPECT_EQ(service.SetupValue(kThresholdLevel), 8200);
  EXPECT_EQ(service.SetupValue(kResistorType), 0);
}

TEST_F(ZebIORRSetupTest, HelpPagesShowAnEmptyLineAndTheirLinesAndCloseWithTheDialog) {
  // A copy is changed, because the English dictionary belongs to the manager and also supplies the
  // texts this test compares with.
  TRef<TSLDictionary> texts = English().Copy();
  texts->RemoveObjWithName("CtrlInputUsageHelpInfo");
  texts->SetObjWithName("CtrlInputUsageHelpInfo", new TSLArray());
  mt_->Setup(Service(), units_, *texts);
  mt_->Show();
  mt_->CtrlInputUsageHelpBtn->Click();
  EXPECT_TRUE(mt_->Help->Visible());
  EXPECT_EQ(mt_->Help->Caption(), Text("CtrlInputUsageHelpTitle"));
  // A page starts with one empty line before the entries of its array, so an empty array still
  // gives a count of 1.
  EXPECT_EQ(mt_->Help->Memo1->Lines().Count(), 1);
  EXPECT_EQ(mt_->Help->Memo1->Lines()[0], "");
  // The same help window is used again for the other page, with its caption and lines replaced.
  mt_->FilterHelpBtn->Click();
  EXPECT_EQ(mt_->Help->Caption(), Text("CmdSelectionFilterHelpTitle"));
  const auto& lines = As<TSLArray>(English().GetObjWithName("CmdSelectionFilterHelpInfo"));
  EXPECT_EQ(mt_->Help->Memo1->Lines().Count(), 1 + lines.GetCount());
  EXPECT_TRUE(mt_->Visible());
  // Nothing was edited, so Cancel closes without a question and has to take the open help window
  // along.
  mt_->CancelBtnClick();
  EXPECT_FALSE(mt_->Help->Visible());
}

}  // namespace
}  // namespace tav
