// The gains and teach dialogs on the table drive, as the drive sees their requests; values in the
// Metric system. The jog timer's ticks are fired by the test, one per 150 ms of holding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/forms/setup/zeb_adv_set_form.h"
#include "edition/forms/setup/zeb_teach_form.h"
#include "edition/table/zeb_table.h"
#include "tests/edition/forms/zeb_dialog_fixture.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// Both dialogs are built on owner_ for a test. ShownGains() and ShownTeach() fill and show them,
// the test then acts as the user would, and Sent() tells which requests reached the simulated
// drive.
class ZebGainsTeachTest : public test::ZebDialogFixture {
 protected:
  // The drive gets its table, control word and status here, before a test first asks for
  // Service(), so that the service finds them with the reads of its start.
  ZebGainsTeachTest() {
    sim::DriveZebTable::Header header;
    header.name = "Axis X";
    header.p_gain = 1200;
    header.d_gain = 5000;
    header.i_gain = 30;
    ZebDrive().SetTable(header, {});
    ZebDrive().SetControlWord(0x29);  // Enable, PC control, unlimited cycles
    sim::DriveZebTable::Status status;
    status.demand_pos = 123456;
    ZebDrive().SetStatus(status);
  }
  // The table's requests once the service is idle again, status polls left out.
  Strings Sent() {
    // Waiting for an empty queue and an idle service makes sure that the request caused by the
    // last click is already in the trace. The tests count on a call returning just what was sent
    // since the previous one, so many call it once merely to discard earlier traffic.
    TZebService& service = Service();
    EXPECT_TRUE(PumpUntil([&] {
      return service.PendingRequests() == 0 && service.RequestState() == zsIdle;
    }));
    Strings sent;
    for (const std::string& request : ZebTrace()) {
      // Polls go out on their own while the pump runs, so their number depends on timing and would
      // make exact comparisons fail.
      if (request != "8C 03") sent.push_back(request);
    }
    return sent;
  }
  // Setup() comes before Show() and may run again on the same form, which then takes over the
  // values the service's table holds at that moment.
  TZebAdvSetForm& ShownGains() {
    gains_->Setup(Service(), units_, English());
    gains_->Show();
    return *gains_;
  }
  TZebTeachForm& ShownTeach() {
    teach_->Setup(Service(), English());
    teach_->Show();
    return *teach_;
  }
  // The two halves of a click are separate because the teach buttons act while they are held down.
  static void Press(TButton& button) { button.UserMouseDown(mbLeft, 0, 5, 5); }
  static void Release(TButton& button) { button.UserMouseUp(mbLeft, 0, 5, 5); }

  // The forms get owner_ as their owner, so the fixture keeps plain pointers and deletes nothing
  // itself.
  TZebAdvSetForm* gains_ = new TZebAdvSetForm(&owner_);
  TZebTeachForm* teach_ = new TZebTeachForm(&owner_);
};

TEST_F(ZebGainsTeachTest, GainsShowTheTableValuesAndApplySendsTheHeaderEvenUnchanged) {
  TZebAdvSetForm& dialog = ShownGains();
  // Discards the reads of the start, so that the count after Apply covers the header write alone.
  Sent();
  EXPECT_EQ(dialog.Caption(), Text("AdvWindowTitle"));
  // A raw gain counts millionths of the Metric unit: 1200 is 0.0012 A/mm and 5000 is 0.005
  // A/(mm/s).
  EXPECT_EQ(dialog.PGainEdt->Text(), "0.0012");
  EXPECT_EQ(dialog.DGainEdt->Text(), "0.005");
  EXPECT_EQ(dialog.IGainUnitLbl->Caption(), "A/(mm*s)");
  EXPECT_TRUE(dialog.CloseBtn->Focused());
  dialog.ApplyBtn->Click();
  const Strings sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  // Only the start of the request is compared here; its content is checked through the header the
  // drive holds afterwards.
  EXPECT_EQ(sent[0].substr(0, 6), "8C 11 ");
  EXPECT_EQ(ZebDrive().HeaderImage(),
            sim::DriveZebTable::HeaderImage({1, "Axis X", 0, 0, 0, 0, 1200, 5000, 30}, 0));
  EXPECT_TRUE(dialog.Visible());

  // 0.00004 becomes the raw value 40 in place of 30, while the P and D gains must come back
  // unchanged.
  Type(*dialog.IGainEdt, "0.00004");
  dialog.ApplyBtn->Click();
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(ZebDrive().HeaderImage(),
            sim::DriveZebTable::HeaderImage({1, "Axis X", 0, 0, 0, 0, 1200, 5000, 40}, 0));
  dialog.CloseBtn->Click();
  EXPECT_FALSE(dialog.Visible());

  // The dialog is closed by now, yet it must convert its texts: the raw 1200, shown as 0.0012
  // A/mm, is 1.2 A/m.
  units_.SetUnitSystem(usSI);
  dialog.UnitSystemChanged();
  EXPECT_EQ(dialog.PGainEdt->Text(), "1.2");
  EXPECT_EQ(dialog.PGainUnitLbl->Caption(), "A/m");
}

// Before Setup() the form has been given neither a service nor units, so the notification must
// leave the edits and unit labels empty.
TEST_F(ZebGainsTeachTest, AUnitSystemChangeBeforeTheFirstSetupChangesNothing) {
  units_.SetUnitSystem(usSI);
  gains_->UnitSystemChanged();
  EXPECT_EQ(gains_->PGainEdt->Text(), "");
  EXPECT_EQ(gains_->PGainUnitLbl->Caption(), "");
}

// A gain typed: the text the edit then shows, the warning (empty: none), the working copy.
struct TGainCase {
  const char* what;
  // Pointers to members let one loop serve the P and the D gain: this one picks the edit to type
  // into, the one below the field of the working table to compare.
  TEdit* TZebAdvSetForm::*edit;
  std::string typed;
  std::string shown;
  std::vector<std::string> warning;
  int32_t TZebTable::*gain;
  int32_t applied;
};

// The maximum of 1000 A/mm is 1000000000 raw, which still fits an int32_t; 1000.000001 is one raw
// unit more and is refused. A refused text gives way to the former value, and applying afterwards
// keeps that value.
TEST_F(ZebGainsTeachTest, AGainUpToItsMaximumIsTakenAndAnythingElseRefused) {
  const std::vector<std::string> p_range = {"PGainRangeMsg1", "0 ", "A/mm", "PGainRangeMsg2",
                                            "1000", " ", "A/mm", "PGainRangeMsg3"};
  const std::vector<TGainCase> cases = {
      {"P at the maximum", &TZebAdvSetForm::PGainEdt, "1000", "1000", {}, &TZebTable::PGain,
       1000000000},
      {"P one raw unit more", &TZebAdvSetForm::PGainEdt, "1000.000001", "0.0012", p_range,
       &TZebTable::PGain, 1200},
      {"P negative", &TZebAdvSetForm::PGainEdt, "-0.001", "0.0012", p_range, &TZebTable::PGain,
       1200},
      {"P no number", &TZebAdvSetForm::PGainEdt, "high", "0.0012", p_range, &TZebTable::PGain,
       1200},
      {"D with trailing zeros", &TZebAdvSetForm::DGainEdt, "0.00500", "0.005", {},
       &TZebTable::DGain, 5000},
      {"D past its maximum", &TZebAdvSetForm::DGainEdt, "1.001", "0.005",
       {"DGainRangeMsg1", "0 ", "A/(mm/s)", "DGainRangeMsg2", "1", " ", "A/(mm/s)",
        "DGainRangeMsg3"},
       &TZebTable::DGain, 5000},
  };
  for (const TGainCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one service, so the gains an earlier case applied, such as 1000000000, are
    // put back before the dialog reads them.
    TZebTable& table = Service().Table();
    table.PGain = 1200;
    table.DGain = 5000;
    TZebAdvSetForm& dialog = ShownGains();
    TEdit& edit = *(dialog.*c.edit);
    std::string warning;
    for (const std::string& piece : c.warning) {
      // A piece that names a dictionary entry is replaced by its text; any other piece, such as a
      // number or a unit, is taken literally.
      warning += English().NameExists(piece) ? Text(piece) : piece;
    }
    if (!warning.empty()) dialogs_.ExpectMessage(warning, mrOk);
    Type(edit, c.typed);
    EXPECT_EQ(edit.Text(), c.shown);
    // A refusal puts the focus back into the edit, whereas an accepted value lets Enter move it
    // on.
    EXPECT_EQ(edit.Focused(), !warning.empty());
    dialog.ApplyNewSetting();
    EXPECT_EQ(Service().Table().*c.gain, c.applied);
    // Lets the header write finish before the next case changes the table again.
    Sent();
  }
}

// The press itself steps once, and the ticks at 150, 300, 450, 600, 750 and 900 ms add six more,
// which gives seven steps in one second.
TEST_F(ZebGainsTeachTest, HoldingBackSlowForOneSecondStepsOnceAtOnceAndOncePerTick) {
  TZebTeachForm& dialog = ShownTeach();
  Sent();
  Press(*dialog.BackSlow);
  EXPECT_EQ(dialog.JogState(), jsBackSlow);
  EXPECT_TRUE(dialog.Timer1->Enabled());
  EXPECT_EQ(dialog.Timer1->Interval(), 150);
  // The requests are collected after the press and after each tick, so the service is idle again
  // before the next step is asked for.
  Strings sent = Sent();
  for (int tick = 150; tick <= 1000; tick += 150) {
    dialog.Timer1->Fire();
    const Strings more = Sent();
    sent.insert(sent.end(), more.begin(), more.end());
  }
  Release(*dialog.BackSlow);
  EXPECT_FALSE(dialog.Timer1->Enabled());
  EXPECT_EQ(dialog.JogState(), jsNone);
  dialog.Timer1->Fire();  // a tick already due does nothing more
  const Strings after = Sent();
  sent.insert(sent.end(), after.begin(), after.end());
  EXPECT_EQ(sent, Strings(7, "8C 22 18 FC FF FF A8 61 00 00 50 C3 00 00 50 C3 00 00"));
  EXPECT_EQ(ZebDrive().Jogs(), std::vector<int32_t>(7, -1000));
}

// The step is sent by the press and not by the timer, so a short tap without a tick still moves
// once, and the release adds nothing.
TEST_F(ZebGainsTeachTest, PressingAndReleasingForwardFastWithinATickStepsOnce) {
  TZebTeachForm& dialog = ShownTeach();
  Sent();
  Press(*dialog.ForwardFast);
  Release(*dialog.ForwardFast);
  const Strings sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 18), "8C 22 10 27 00 00 ");
  EXPECT_EQ(ZebDrive().Jogs(), std::vector<int32_t>{10000});
  // Letting go of Enter on a jog button steps once by itself, without a press before it, and
  // starts neither a jog state nor the timer.
  uint16_t key = VK_RETURN;
  dialog.BackFast->OnKeyUp(*dialog.BackFast, key, 0);
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_EQ(dialog.JogState(), jsNone);
  EXPECT_FALSE(dialog.Timer1->Enabled());
}

// Ticking the box turns 0x29 into 0x09: the bit 0x20 is dropped and enable, 0x01, stays set.
// Unticking it leaves 0x08.
TEST_F(ZebGainsTeachTest, TheManualBoxSetsOrClearsEnableAndKeepsTheLowBitsOnly) {
  TZebService& service = Service();
  ASSERT_EQ(service.ControlWord, 0x29);
  Sent();  // the start's reads
  TZebTeachForm& dialog = ShownTeach();
  EXPECT_TRUE(dialog.RunReqChk->Checked());
  EXPECT_EQ(dialog.RunReqChk->Caption(), Text("EnableReq"));
  EXPECT_EQ(Sent(), Strings{"8C 14 09 00"});  // the box ticked at showing
  dialog.Close();
  // The box is still ticked from the first showing, so showing the dialog again changes nothing
  // and sends nothing, although the word holds 0x29 once more.
  service.ControlWord = 0x29;
  ShownTeach();
  EXPECT_EQ(Sent(), Strings{});
  dialog.RunReqChk->UserClick();
  EXPECT_EQ(Sent(), Strings{"8C 14 08 00"});
  dialog.RunReqChk->UserClick();
  EXPECT_EQ(Sent(), Strings{"8C 14 09 00"});
  EXPECT_EQ(ZebDrive().ControlWord(), 0x09);
}

TEST_F(ZebGainsTeachTest, OKClosesWithOKWhileTheTitleBarAndLosingTheFocusActAsCancel) {
  Sent();  // the start's reads
  TZebTeachForm& dialog = ShownTeach();
  EXPECT_EQ(dialog.Caption(), Text("TeachDlgTitle"));
  EXPECT_EQ(dialog.Left(), 100 + (900 - dialog.Width()) / 2);
  ASSERT_TRUE(StatusPolls(1));
  // The label is filled from a status poll, so the test has to wait for it. The raw 123456 is
  // 12.3456 mm and is shown rounded to two decimals.
  EXPECT_TRUE(PumpUntil([&] { return dialog.ActPosLabel->Caption() == "12.35 mm"; }));
  dialog.OKBtn->Click();
  // Closing after OK must not turn the result into a cancel.
  dialog.Close();
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  EXPECT_FALSE(dialog.Visible());

  ShownTeach();
  Press(*dialog.ForwardSlow);
  // With the focus gone the button may never see its release, so the deactivation itself has to
  // end the jog and stop the timer.
  dialog.OnDeactivate(dialog);  // the release never comes
  EXPECT_EQ(dialog.JogState(), jsNone);
  EXPECT_FALSE(dialog.Timer1->Enabled());
  Press(*dialog.ForwardSlow);
  dialog.Close();  // the title bar
  EXPECT_EQ(dialog.ModalResult(), mrCancel);
  EXPECT_EQ(dialog.JogState(), jsNone);
  EXPECT_FALSE(dialog.Timer1->Enabled());
}

}  // namespace
}  // namespace tav
