// The settings dialog of an oscilloscope setup on the drive simulator's variables: the checks of
// its edits, the lists it offers, the trigger controls, the colour dialog, and the graph window's
// Settings, Display Settings and the Yes answer to its question on changed variables.
#include "scope/forms/osci_set_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/views/application_view.h"
#include "scope/forms/osci_graph_view.h"
#include "scope/forms/osci_graph_view_factory.h"
#include "tests/scope/scope_fixture.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

// A started drive with the setup "Scope": 101 samples on a time base of 1 ms, channel 1 on the
// ramp of the section "Scope", shown in a settings dialog of its own.
class OsciSetViewTest : public test::ScopeFixture {
 protected:
  // The counts go to the simulated drive before it is opened; derived fixtures pass others to get
  // a drive with fewer channels or triggers.
  explicit OsciSetViewTest(uint8_t channels = 4, uint8_t triggers = 2)
      : device_(OpenOnline(channels, triggers)), service_(Scope(device_)) {
    EXPECT_TRUE(DriveStarted());
    application_.SetDialogs(&dialogs_);
    client_ = &NewSetup(service_, "Scope", 101, 1);
    // Index 0 is channel 1. The two identifiers show in the dialog as the section "Scope" and the
    // variable "Ramp".
    UseVariable(service_, client_->Settings->GetChannel(0), "9000", "9001");
    dialog_.OsciService = &service_;
    dialog_.VariableService = &Variables(device_);
  }
  // view_ is set by ShowGraph alone, so tests that just use the dialog have nothing to deactivate.
  // The global is cleared because dialog_ is destroyed with the fixture.
  ~OsciSetViewTest() override {
    if (view_) view_->Deactivate();
    OsciSetView = nullptr;
  }
  // Runs from the constructor's initialiser list, when the members declared after device_ do not
  // exist yet, so it may use just the base fixture and its parameters. The description is set
  // before OpenScope so that the scope is opened with these counts.
  TDevice& OpenOnline(uint8_t channels, uint8_t triggers) {
    line_.drive.Memory().SetStatusWords({0xC038, 0, 0, 0});
    sim::DriveScope::Description description;
    description.channels = channels;
    description.triggers = triggers;
    DriveScope().SetDescription(description);
    return OpenScope();
  }

  // The dialog on the setup's settings, the time base 1 ms and the times in ms.
  void ShowSettings() {
    TGeneralSettings& settings = dialog_.Settings();
    // The dialog works on its own copy, so edits do not reach the client's settings here. The
    // times are in seconds whatever the display unit: 101 samples span 100 periods of 0.001 s,
    // which makes the 0.1 s set below.
    settings.Assign(*client_->Settings);
    settings.IncrTime = 0.001;
    settings.RecTime = 0.1;
    settings.RecTimeDispUnit = "ms";
    settings.SampPrdDispUnit = "ms";
    settings.DelTimeUnit = "ms";
    dialog_.Display().Assign(*client_->DisplaySettings);
    // Called directly instead of showing the dialog modally. It comes last because it fills the
    // controls from the settings assigned above.
    dialog_.FormShow();
  }
  // Types the text into the edit and moves the focus on to the other control.
  void Type(TEdit& edit, const std::string& text, TWinControl* next = nullptr) {
    // An edit is checked when it loses the focus, so typing alone changes no setting. Without
    // another control given, the focus goes to Button2, the OK button.
    edit.SetFocus();
    edit.UserEditText(text);
    (next ? next : dialog_.Button2)->SetFocus();
  }
  static std::vector<std::string> ItemsOf(const TComboBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Items().Count(); ++i) items.push_back(list.Items()[i]);
    return items;
  }
  TOsciGraphView& ShowGraph() {
    tree_.SetBounds(0, 0, 200, 400);
    entries_ = std::make_unique<TEntryManager>(device_.ModelItem().Manager(), tree_);
    view_ = &factory_.GetView();
    entry_ = std::make_unique<TEntryItem>(*entries_, *client_->ModelItem);
    view_->Activate(entry_.get(), nullptr, nullptr, nullptr);
    // The window opens its settings through this global, so its actions show the fixture's dialog,
    // whose controls the tests can reach.
    OsciSetView = &dialog_;
    return *dynamic_cast<TOsciGraphView*>(view_->Panel()->Owner());
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TDevice& device_;
  TOsciService& service_;
  TOsciClient* client_ = nullptr;
  TOsciSetView dialog_{nullptr};
  TTreeView tree_{nullptr};
  std::unique_ptr<TEntryManager> entries_;
  std::unique_ptr<TEntryItem> entry_;
  TOsciGraphViewFactory factory_;
  TApplicationView* view_ = nullptr;
};

struct TimeCase {
  const char* edit;   // "rec", "samples" or "period"
  const char* typed;
  // Compared as text and also parsed with std::stod, so it has to be a plain number.
  const char* shown;  // the recording time afterwards, in ms
  // The message expected, or an empty text where the edit is accepted.
  const char* refusal;
};

// Each case starts from a fresh fixture, so every edit is made on 100 ms, 101 samples and a period
// of 1 ms.
class OsciSetViewTimeTest : public OsciSetViewTest,
                            public testing::WithParamInterface<TimeCase> {};

TEST_P(OsciSetViewTimeTest, RoundsTheTimesToTheTimeBase) {
  const TimeCase& c = GetParam();
  ShowSettings();
  TEdit* edit = std::string(c.edit) == "rec"       ? dialog_.RecTimeEdt
                : std::string(c.edit) == "samples" ? dialog_.NrOfSampEdt
                                                   : dialog_.SampPrdEdt;
  // Announced before the typing, since the message appears while Type moves the focus.
  if (*c.refusal) dialogs_.ExpectMessage(c.refusal, mrOk);
  Type(*edit, c.typed);
  EXPECT_EQ(dialog_.RecTimeEdt->Text(), c.shown);
  // The setting is in seconds and the case in milliseconds, hence the factor of 1000.
  EXPECT_NEAR(dialog_.Settings().RecTime * 1000, std::stod(c.shown), 1e-9);
  if (*c.refusal) {
    // A refused edit takes the focus back from the control it was moved to.
    EXPECT_TRUE(edit->Focused());
  }
  EXPECT_EQ(dialogs_.Verify(), "");
}

// The recording time is the number of samples less one, times the period. k is the typed time
// divided by the 100 ms that 101 samples take at the time base: 250.05 / 100 = 2.5005. With 201
// samples it is 200 * 1 ms = 200 ms; a period of 2.6 ms rounds to 3 ms and gives 100 * 3 ms = 300
// ms.
INSTANTIATE_TEST_SUITE_P(
    Edits, OsciSetViewTimeTest,
    testing::Values(TimeCase{"rec", "250.05", "300", ""},  // k 2.5005 goes up to 3
                    TimeCase{"rec", "205", "205", ""},     // k 2.05 stays
                    TimeCase{"rec", "50", "100", ""},      // k 0.5 goes up to 1
                    TimeCase{"rec", "5", "100",            // k 0.05 stays, too short
                             "Recording time must be greater than 100 ms"},
                    TimeCase{"rec", "fast", "100", "not a valid floating point value"},
                    TimeCase{"samples", "201", "200", ""},  // the period stays
                    TimeCase{"samples", "1", "100", "The minimal number of samples is 2."},
                    TimeCase{"period", "2.6", "300", ""},   // 3 ms
                    TimeCase{"period", "0.5", "100", "The minimal sample period is 1"}));

TEST_F(OsciSetViewTest, LeavingABadEditForCancelShowsNothingAndCopiesNothingBack) {
  const double recording = client_->Settings->RecTime;
  TOsciGraphView& form = ShowGraph();
  // The handler runs inside Execute() below, while the dialog is shown. Moving the focus to
  // Button1, Cancel, must not bring up the refusal that leaving a bad edit for another control
  // would.
  dialogs_.ExpectModal("OsciSetView", [this](TForm&) {
    dialog_.PretChk->SetChecked(true);
    dialog_.RecTimeEdt->SetFocus();
    dialog_.RecTimeEdt->UserEditText("0.000001");
    dialog_.Button1->SetFocus();
    dialog_.Button1->Click();
  });
  form.SettingAct->Update();
  ASSERT_TRUE(form.SettingAct->Enabled());
  form.SettingAct->Execute();
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_EQ(client_->Settings->RecTime, recording);
  // The dialog's check box was set before the cancel, so this shows that its copy was dropped and
  // not written back.
  EXPECT_FALSE(client_->Settings->Pretrigger);
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(OsciSetViewTest, OkCopiesTheGeneralSettingsBackAndKeepsTheDisplay) {
  TOsciGraphView& form = ShowGraph();
  // The general settings and the display settings are separate pages of one dialog. The colour is
  // a mark that OK on the general page must leave alone.
  client_->DisplaySettings->GetAxis(0).Color = static_cast<int32_t>(clRed);
  dialogs_.ExpectModal("OsciSetView", [this](TForm&) {
    EXPECT_EQ(dialog_.Caption(), "Oscilloscope Settings");
    EXPECT_TRUE(dialog_.GeneralTsh->TabVisible());
    EXPECT_FALSE(dialog_.DisplayTsh->TabVisible());
    const TChanSetView& second = dialog_.ChanView(1);
    second.Check->UserClick();
    second.DirCbo->UserSelect(second.DirCbo->Items().IndexOf("Scope"));
    // Index 2 is "Square", after "Ramp" and "Saw". The section has to be selected first, as it
    // decides what the list of variables holds.
    second.VarCbo->UserSelect(2);
    dialog_.Button2->Click();
  });
  form.SettingActExecute();
  const TChannelSettings& second = client_->Settings->GetChannel(1);
  EXPECT_TRUE(second.ChannelOn);
  // The setting keeps the section's identifier, not the name "Scope" that was selected in the
  // list.
  EXPECT_EQ(second.DirName, "9000");
  EXPECT_EQ(second.VarCaption, "Square");
  EXPECT_EQ(second.VarType, 3);
  EXPECT_EQ(client_->DisplaySettings->GetAxis(0).Color, static_cast<int32_t>(clRed));
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(OsciSetViewTest, DisplaySettingsTakeAColourFromTheColourDialog) {
  TOsciGraphView& form = ShowGraph();
  dialogs_.ExpectModal("OsciSetView", [this](TForm&) {
    EXPECT_EQ(dialog_.Caption(), "Display Settings");
    EXPECT_FALSE(dialog_.GeneralTsh->TabVisible());
    EXPECT_TRUE(dialog_.DisplayTsh->TabVisible());
    dialog_.ChanView(0).ColorBtn->Click();  // cancelled: nothing changes
    dialog_.ChanView(0).ColorBtn->Click();
    EXPECT_EQ(dialog_.ChanView(0).ColorBtn->Font().Color, clGreen);
    // Type moves the focus on, so the scale is checked and taken over before OK is clicked.
    Type(*dialog_.ChanView(0).ScaleEdt, "2.5");
    dialog_.Button2->Click();
  });
  // The two answers are used in this order by the two clicks above: first a cancel, then green.
  // They are given before the action runs, as it returns only after the dialog has closed.
  dialogs_.ExpectColorDialog(std::nullopt);
  dialogs_.ExpectColorDialog(clGreen);
  form.DisSetActExecute();
  EXPECT_EQ(client_->DisplaySettings->GetAxis(0).Color, static_cast<int32_t>(clGreen));
  EXPECT_EQ(client_->DisplaySettings->GetAxis(0).DivWidth, 2.5);
  // After OK the new colour and scale are also on the plot: the division width of 2.5 becomes the
  // tick step of the graph's axis.
  EXPECT_EQ(form.PlotBox().Graphs()[0]->Color(), clGreen);
  EXPECT_DOUBLE_EQ(form.PlotBox().Graphs()[0]->YAxis->TickStep, 2.5);
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(OsciSetViewTest, TheListsHoldTheRecordableTypesAndTriggersNoFloats) {
  ShowSettings();
  const TChanSetView& channel = dialog_.ChanView(0);
  EXPECT_EQ(channel.DirCbo->Text(), "Scope");
  EXPECT_EQ(channel.VarCbo->Text(), "Ramp");
  EXPECT_EQ(ItemsOf(*channel.VarCbo), (std::vector<std::string>{"Ramp", "Saw", "Square",
                                                                 "Counter", "Sine", "Flag",
                                                                 "Small", "Byte"}));
  // Index 1 is the condition "A", which turns on the first trigger view so that its lists can be
  // used.
  dialog_.TrigCondCbo->UserSelect(1);
  const TTrigSetView& trigger = dialog_.TrigView(0);
  trigger.DirCbo->UserSelect(trigger.DirCbo->Items().IndexOf("Scope"));
  // The same section as above gives 7 names instead of 8: "Sine" is missing, the float that a
  // trigger cannot take.
  EXPECT_EQ(ItemsOf(*trigger.VarCbo), (std::vector<std::string>{"Ramp", "Saw", "Square",
                                                                 "Counter", "Flag", "Small",
                                                                 "Byte"}));
  EXPECT_EQ(dialog_.AcqModeCbo->Text(), "Single Shot");
  EXPECT_FALSE(dialog_.ShowResChk->Enabled());
  // The micro sign is the single byte 0xB5, not its two-byte UTF-8 form; the escape ends before
  // the "s", which is no hex digit.
  EXPECT_EQ(ItemsOf(*dialog_.RecTimeUnitCbo),
            (std::vector<std::string>{"ns", "\xb5s", "ms", "s"}));
}

// A name of 27 characters or more is more than its list shows: the list's hint shows it whole.
TEST_F(OsciSetViewTest, AListShowsANameTooLongForItAsItsHintAndTheColourButtonsTellWhatTheyDo) {
  const std::string long_name(27, 'C');
  TVarItem* counter = Variables(device_).FindVarItem("9004");
  ASSERT_NE(counter, nullptr);
  // Renamed before ShowSettings, so that the lists are filled with the long name.
  counter->SetName(long_name);
  ShowSettings();
  const TChanSetView& channel = dialog_.ChanView(0);
  EXPECT_EQ(channel.VarCbo->Text(), "Ramp");
  EXPECT_EQ(channel.VarCbo->Hint(), "");
  EXPECT_EQ(channel.VarCbo->Color(), clWindow);  // a channel that records takes input
  // Channel 2 is off in this setup, so its list has the colour of a disabled control.
  EXPECT_EQ(dialog_.ChanView(1).VarCbo->Color(), clBtnFace);
  channel.VarCbo->UserSelect(channel.VarCbo->Items().IndexOf(long_name));
  EXPECT_EQ(channel.VarCbo->Hint(), long_name);
  dialog_.TrigCondCbo->UserSelect(1);
  const TTrigSetView& trigger = dialog_.TrigView(0);
  trigger.DirCbo->UserSelect(trigger.DirCbo->Items().IndexOf("Scope"));
  trigger.VarCbo->UserSelect(trigger.VarCbo->Items().IndexOf(long_name));
  EXPECT_EQ(trigger.VarCbo->Hint(), long_name);
  // Going back to "Ramp", which fits, must also clear the hint that the long name left.
  trigger.VarCbo->UserSelect(0);
  EXPECT_EQ(trigger.VarCbo->Hint(), "");
  EXPECT_EQ(dialog_.SetAxisXColorBtn->Hint(), "Change color");
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(dialog_.ChanView(i).ColorBtn->Hint(), "Change color");
}

TEST_F(OsciSetViewTest, TheTriggerConditionDrivesTheTriggerViewsAndThePretrigger) {
  ShowSettings();
  EXPECT_EQ(ItemsOf(*dialog_.TrigCondCbo),
            (std::vector<std::string>{"None", "A", "B", "A and B", "A or B"}));
  EXPECT_FALSE(dialog_.TrigView(0).GroupBox->Enabled());
  // Index 3 is "A and B", which needs both trigger views.
  dialog_.TrigCondCbo->UserSelect(3);
  EXPECT_TRUE(dialog_.TrigView(0).GroupBox->Enabled());
  EXPECT_TRUE(dialog_.TrigView(1).GroupBox->Enabled());
  EXPECT_EQ(dialog_.Settings().TrigCond, tcTrigAAndB);
  EXPECT_TRUE(dialog_.PretChk->Enabled());
  dialog_.PretChk->UserClick();
  EXPECT_TRUE(dialog_.Settings().Pretrigger);
  dialogs_.ExpectMessage("Pretrigger value must be between 0 and 100 %", mrOk);
  Type(*dialog_.PretEdt, "101");
  // The refused 101 is replaced by the percentage that was there before.
  EXPECT_EQ(dialog_.PretEdt->Text(), "10");
  // Without a trigger there is nothing to record ahead of, so "None" disables the pretrigger and
  // also clears it, in the check box and in the settings.
  dialog_.TrigCondCbo->UserSelect(0);
  EXPECT_FALSE(dialog_.PretChk->Enabled());
  EXPECT_FALSE(dialog_.PretChk->Checked());
  EXPECT_FALSE(dialog_.Settings().Pretrigger);
  EXPECT_FALSE(dialog_.Settings().GetTrigger(0).TriggerOn);
  EXPECT_EQ(dialogs_.Verify(), "");
}

// A drive with four channels and a single trigger. With no second trigger, "B" and both
// combinations drop out of the list of conditions.
class OneTriggerTest : public OsciSetViewTest {
 protected:
  OneTriggerTest() : OsciSetViewTest(4, 1) {}
};

TEST_F(OneTriggerTest, ListsTheConditionsNoneAndA) {
  ASSERT_EQ(service_.GetTrigChanCount(), 1);
  ShowSettings();
  EXPECT_EQ(ItemsOf(*dialog_.TrigCondCbo), (std::vector<std::string>{"None", "A"}));
}

TEST_F(OsciSetViewTest, ALevelTriggerShowsItsUnitAndABitTriggerTakesABitEvent) {
  TTriggerSettings& a = client_->Settings->GetTrigger(0);
  UseVariable(service_, a, "9000", "9008");  // "Byte", a position in mm
  TTriggerSettings& b = client_->Settings->GetTrigger(1);
  UseVariable(service_, b, "9000", "9006");  // "Flag", a bit
  // An event that the bit variable cannot have is put into the settings on purpose. Showing them
  // replaces it with 0x10, the "Rising edge" checked below, and does so in the dialog's copy.
  b.TrigEvent = 0x0C;  // "Greater or equal" has no bit event
  client_->Settings->TrigCond = tcTrigAOrB;
  ShowSettings();
  EXPECT_EQ(dialog_.TrigCondCbo->Text(), "A or B");
  EXPECT_EQ(dialog_.TrigView(0).ValUnitLbl->Caption(), "Value [mm]");
  EXPECT_TRUE(dialog_.TrigView(0).ValEdt->Enabled());
  EXPECT_EQ(dialog_.TrigView(0).EventCbo->Items().Count(), 8);
  EXPECT_EQ(dialog_.TrigView(1).VarCbo->Text(), "Flag");
  EXPECT_EQ(dialog_.TrigView(1).EventCbo->Text(), "Rising edge");
  EXPECT_EQ(dialog_.Settings().GetTrigger(1).TrigEvent, 0x10);
  // A bit has no level to compare with, so the value edit is disabled and its label stays empty.
  EXPECT_FALSE(dialog_.TrigView(1).ValEdt->Enabled());
  EXPECT_EQ(dialog_.TrigView(1).ValUnitLbl->Caption(), "");
}

TEST_F(OsciSetViewTest, TheDelayUnitOnlyRedisplaysTheDelay) {
  ShowSettings();
  dialog_.DelChk->UserClick();
  Type(*dialog_.DelEdt, "2.4");
  // The delay is rounded to the time base of 1 ms, so 2.4 becomes 2.
  EXPECT_EQ(dialog_.DelEdt->Text(), "2");
  dialog_.DelTimeUnitCbo->UserSelect(dialog_.DelTimeUnitCbo->Items().IndexOf("s"));
  // The same 2 ms in seconds. The unit in the settings stays "ms", as the next check shows.
  EXPECT_EQ(dialog_.DelEdt->Text(), "0.002");
  EXPECT_EQ(dialog_.Settings().DelTimeUnit, "ms");
  dialogs_.ExpectMessage("Delay must be positiv!", mrOk);
  Type(*dialog_.DelEdt, "-1");
  // The refused -1 leaves the delay at 2 ms, held in seconds as 0.002.
  EXPECT_DOUBLE_EQ(dialog_.Settings().DelValue, 0.002);
  EXPECT_EQ(dialogs_.Verify(), "");
}

// A drive with two channels and two triggers, while the dialog has views for four channels.
class TwoChannelTest : public OsciSetViewTest {
 protected:
  TwoChannelTest() : OsciSetViewTest(2, 2) {}
};

TEST_F(TwoChannelTest, DisablesChannelsThreeAndFour) {
  ShowSettings();
  EXPECT_TRUE(dialog_.ChanView(1).GroupBox->Enabled());
  EXPECT_FALSE(dialog_.ChanView(2).GroupBox->Enabled());
  EXPECT_FALSE(dialog_.ChanView(3).Check->Enabled());
  // -1 is no selection: a channel the drive does not have shows no section.
  EXPECT_EQ(dialog_.ChanView(3).DirCbo->ItemIndex(), -1);
}

TEST_F(OsciSetViewTest, YesToChangedVariablesOpensTheSettingsBeforeTheStart) {
  TOsciGraphView& form = ShowGraph();
  TVariableService& variables = Variables(device_);
  TServiceClient probe;
  int updates = 0;
  probe.OnUpdate = [&updates](TServiceClient&) { ++updates; };
  probe.Connect(variables.Provider());
  variables.Provider().BeginUpdate();
  variables.Provider().EndOfUpdate();
  // Waits for a complete update of the variables, so that the start compares the settings with
  // what the drive has now.
  ASSERT_TRUE(RunScope([&] { return updates > 0; }));
  // The stored caption now differs from the drive's "Ramp", which makes the start ask its
  // question.
  client_->Settings->GetChannel(0).VarCaption = "Renamed on the drive";
  dialogs_.ExpectMessage("Variables in the oscilloscope settings are changed.", mrYes);
  dialogs_.ExpectModal("OsciSetView", [this](TForm&) {
    EXPECT_EQ(dialog_.Caption(), "Oscilloscope Settings");
    EXPECT_TRUE(dialog_.GeneralTsh->TabVisible());
    dialog_.Button2->Click();
  });
  // The same order as for a click in the window: the action's state is brought up to date, then it
  // runs.
  form.StartStopActUpdate();
  form.StartStopActExecute();
  EXPECT_EQ(client_->Settings->GetChannel(0).VarCaption, "Ramp");  // as the drive has it now
  // The start goes on after the dialog is closed with OK; the recording is over when the client is
  // idle again and holds data.
  ASSERT_TRUE(RunScope([this] { return client_->State == ocsIdle && client_->HasData; }));
  EXPECT_EQ(dialogs_.Verify(), "");
}

}  // namespace
}  // namespace tav
