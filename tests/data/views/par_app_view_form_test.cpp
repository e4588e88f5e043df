/*
 * Shows a directory of parameters from a simulated drive in the list view and checks the rows, the
 * value edit, the handling of refused or unanswered reads, and the saving and loading of a class.
 * Online fills the drive's memory, opens the device and sets the user name; Show then activates a
 * view on the directory and waits until it is read. After an action that talks to the drive,
 * Settle must run before rows are compared, and NewRequests tells what was sent since the last
 * look. Several settings, such as DisplayModes, are globals and carry over from test to test
 * unless set again.
 */
#include "data/views/par_app_view_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/display/display_modes.h"
#include "data/parameters/parameter.h"
#include "data/parameters/types/generic_dir_parameter.h"
#include "data/variables/register_variable_classes.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "data/views/par_app_view_factory.h"
#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/views/application_view.h"
#include "tests/data/modules/module_service_fixture.h"
#include "comm/server/protocol_values.h"
#include "tests/sim/drive_trees.h"
#include "tests/support/hex_text.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/dialogs/select_list_dlg.h"
#include "data/config/parameter_tree_data.h"
#include "tests/support/temp_folder.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

// The parameter list of the directory "Values" of the simulator's drive, shown
// in a host form as the tree window shows it, for a user of the name given.
class ParAppViewFormTest : public test::ModuleServiceFixture {
 protected:
  ParAppViewFormTest() {
    application_.SetDialogs(&dialogs_);
    SelectListDlg = &select_list_;
    // The service class, the variable classes and the global manager have to be in place before
    // Online opens a device, because the start of the device makes use of them.
    manager_.RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
    RegisterVariableClasses(variables_);
    VariableManager = &variables_;
    for (TPanel* panel : {panel_host_, status_host_}) panel->SetParent(&host_);
  }
  ~ParAppViewFormTest() override {
    // The view is let go while its device still exists, then the devices go, and only then are the
    // globals cleared. view_ is null in a test that showed nothing.
    if (view_) view_->Deactivate();
    while (manager_.GetDeviceCount() > 0) manager_.DestroyDevice(manager_.GetDeviceAtIndex(0));
    VariableManager = nullptr;
    SelectListDlg = nullptr;
  }
  // Runs the tree window's action of the tag on the view; whether the view took it.
  bool RunAction(intptr_t tag) {
    // A throwaway action carries the tag. It is declared after its list and so destroyed before
    // it.
    TActionList actions(nullptr);
    TAction action(&actions);
    action.Tag = tag;
    bool handled = false;
    view_->UpdateAction(action, handled);
    if (handled) {
      EXPECT_TRUE(action.Enabled());
    }
    // Reset so that the result tells whether ExecuteAction took the action, whatever UpdateAction
    // said before.
    handled = false;
    view_->ExecuteAction(action, handled);
    return handled;
  }
  // TearDown runs ahead of the destructor, so the scripted dialogs are checked while the view is
  // still active.
  void TearDown() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  // The drive of the module "View_T1_V1", its values all 0 but Max speed 12.5 mm and Mode 7,
  // which no child has; the user name is the login's.
  TDevice& Online(const std::string& user) {
    SetWords(0x8000);
    line_.drive.Memory().AddInfoNode(0x1000, 0,
                                     sim::InfoNodeBytes(sim::kTreeFileNode, 0, "View_T1_V1"));
    line_.drive.Memory().AddInfoNode(0x1100, 0,
                                     sim::InfoNodeBytes(sim::kTreeFileNode, 1, "ViewVars_T1_V1"));
    for (uint16_t upid : {5001, 5005, 5010, 2604, 5020, 5021, 5032, 6001, 6002, 7400, 7401,
                          7402, 7403, 6699}) {
      // The length is given because a string made from the bare literal would end at the first
      // zero byte and be empty.
      line_.drive.Memory().SetParameter(upid, std::string("\x00\x00", 2));
    }
    for (uint16_t upid : {5002, 5003}) line_.drive.Memory().SetParameter(upid, std::string(1, '\0'));
    line_.drive.Memory().SetParameter(5004, "Axis");
    // 30D4h is 12500, which at 0.001 mm a step makes 12.5 mm.
    line_.drive.Memory().SetParameter(1234, HexTextToBytes("D4 30"));
    line_.drive.Memory().SetParameter(5006, HexTextToBytes("07 00"));
    // The words that follow are low byte first. D2 04 is 1234, 9D 13 is 5021 and 59 1B is 7001,
    // all to be looked up as UPIDs; D0 07 is 2000 and B8 0B is 3000, to be scaled.
    line_.drive.Memory().SetParameter(5030, HexTextToBytes("D2 04"));  // Max speed
    line_.drive.Memory().SetParameter(5031, HexTextToBytes("9D 13"));  // Hidden
    line_.drive.Memory().SetParameter(5033, HexTextToBytes("D0 07"));  // 2 mm by Speed link
    line_.drive.Memory().SetParameter(5034, HexTextToBytes("59 1B"));  // Actual position
    line_.drive.Memory().SetParameter(5035, HexTextToBytes("B8 0B"));  // 3 mm by it
    TDevice& device = OpenDrive("DriveWithVariables");
    EXPECT_EQ(device.State(), dsStarted);
    // The name must be set before Show, since it decides which rows are listed and what may be
    // written.
    device.SetDeviceVar("UserName", user);
    device_ = &device;
    return device;
  }

  // Shows the directory and waits until its list is read.
  TParAppViewForm& Show(TDevice& device, int32_t directory_upid) {
    auto& directory =
        dynamic_cast<TGenericDirParameter&>(*Parameters(device).GetParameter(directory_upid));
    view_ = &factory_.GetView();
    // Calling Show again destroys the previous entry, so the view that was activated with it has
    // to be deactivated first, as the column width test does.
    entry_ = std::make_unique<TEntryItem>(entries_, directory.ModelItem());
    view_->Activate(entry_.get(), panel_host_, status_host_, nullptr);
    TParAppViewForm& form = *dynamic_cast<TParAppViewForm*>(view_->Panel()->Owner());
    Settle(form);
    // The reads that filled the list count as seen, so NewRequests starts with what the test
    // itself causes.
    requests_seen_ = line_.drive.Requests().size();
    return form;
  }
  // Steps until the list's client has nothing left to do and the provider has run the update
  // procedure that the client's last turn asked for. With time_out, requests that the drive
  // leaves unanswered time out.
  void Settle(TParAppViewForm& form, bool time_out = false) {
    const TServiceProvider& provider = Parameters(*device_).Provider();
    EXPECT_TRUE(PumpUntil(
        [&form, &provider] {
          // Enabled is only as fresh as the last Update, so it is brought up to date at each
          // check.
          form.ActUpdate->Update();
          return form.ActUpdate->Enabled() && provider.State() == psIdle &&
                 !provider.UpdatePending();
        },
        time_out));
  }
  // The caption is element 0 and subitem i is element i + 1: 1 is the value, 2 the raw value, 3
  // the UPID and 10 the access. A parameter that is not listed gives an empty row.
  std::vector<std::string> Row(TParAppViewForm& form, int32_t upid) {
    TListItem* item = form.ItemOf(*Parameters(*device_).GetParameter(upid));
    if (!item) return {};
    std::vector<std::string> row{item->Caption()};
    for (int i = 0; i < item->SubItemCount(); ++i) row.push_back(item->SubItem(i));
    return row;
  }
  // The drive's requests since the last call, in hexadecimal, without the status polls.
  std::vector<std::string> NewRequests() {
    const std::vector<std::string> requests = line_.drive.Requests();
    std::vector<std::string> taken;
    for (size_t i = requests_seen_; i < requests.size(); ++i) {
      if (requests[i][0] != '\x03') taken.push_back(test::Hex(requests[i]));
    }
    // Counts the polls too, because it is the index in the drive's full list at which the next
    // call goes on.
    requests_seen_ = requests.size();
    return taken;
  }
  void Select(TParAppViewForm& form, int32_t upid) {
    form.ListView->SetSelected(form.ItemOf(*Parameters(*device_).GetParameter(upid)));
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TSelectListDlg select_list_{nullptr};
  TForm host_{nullptr};
  TPanel* panel_host_ = new TPanel(&host_);
  TPanel* status_host_ = new TPanel(&host_);
  TTreeView tree_view_{nullptr};
  TParAppViewFactory factory_;
  TApplicationView* view_ = nullptr;
  // Stands after the tree view it is built on and before the entry made from it, so the entry goes
  // first at the end.
  TEntryManager entries_{manager_.Model(), tree_view_};
  std::unique_ptr<TEntryItem> entry_;
  TDevice* device_ = nullptr;
  size_t requests_seen_ = 0;
  // As the last member it is destroyed first. By then the destructor has already destroyed the
  // devices and cleared VariableManager.
  TVariableManager variables_;
};

TEST_F(ParAppViewFormTest, TheDirectoryListsItsChildrenWithTheirValuesAndAttributes) {
  DisplayModes.UPIDDispMode = "HEX";
  DisplayModes.RawDataDispMode = "HEX";
  TParAppViewForm& form = Show(Online("USER"), 5000);
  ASSERT_EQ(form.ListView->Count(), 16);  // all but the one USER cannot read
  EXPECT_EQ(form.ListView->Item(0)->Caption(), "Max speed");
  EXPECT_EQ(Row(form, 1234),
            (std::vector<std::string>{"Max speed", "12.5 mm", "30D4h", "04D2h", "UInt16",
                                      "0.001 mm", "0 mm", "0.01 mm", "60 mm", "1 mm", "RW"}));
  EXPECT_EQ(Row(form, 5006)[1], "7 ");  // no child holds the value
  // 0A2Ch is 2604, not this parameter's own 4660 (1234h). The drive's memory, too, holds the value
  // under 2604; a developer is shown both numbers.
  EXPECT_EQ(Row(form, 4660)[3], "0A2Ch");
  EXPECT_EQ(Row(form, 5004)[8], "8 Characters");
  EXPECT_EQ(Row(form, 5020)[10], "R");
  EXPECT_TRUE(form.ItemOf(*Parameters(*device_).GetParameter(5020))->Cut());  // drawn dimmed
  EXPECT_FALSE(form.ItemOf(*Parameters(*device_).GetParameter(1234))->Cut());
  // This is the one parameter USER cannot read, so it has no item at all.
  EXPECT_EQ(Row(form, 5021), std::vector<std::string>{});
  EXPECT_EQ(form.ItemOf(*Parameters(*device_).GetParameter(5005))->ImageIndex(), 0);  // no
  EXPECT_EQ(form.ItemOf(*Parameters(*device_).GetParameter(1234))->ImageIndex(), -1);
  EXPECT_EQ(Row(form, 5005)[9], "TRUE");
  EXPECT_EQ(Row(form, 5006)[9], "On");
  EXPECT_EQ(Row(form, 5010)[9], "Forward");
  EXPECT_EQ(Row(form, 5030)[1], "04D2h (Max speed)");
  // 139Dh is 5021, the row withheld just above. It exists, yet to this user it must look like a
  // number nobody has.
  EXPECT_EQ(Row(form, 5031)[1], "139Dh => unknown!");
  EXPECT_EQ(Row(form, 5032)[1], "0000h ");
  const std::vector<std::string> scaled = Row(form, 5033);
  // The scale comes from a linked parameter: 2000 steps of 0.001 mm. The raw number stays in front
  // and the result follows in brackets.
  EXPECT_EQ(scaled[1], "2000  (= 2 mm)");
  EXPECT_EQ(scaled[5], "0.001 mm");
  EXPECT_EQ(scaled[6], "0 mm");
  // A variable of the UPID, not writable in RAM, and its unit.
  EXPECT_EQ(Row(form, 5034)[1], "1B59h => Not writable! (Actual position)");
  EXPECT_EQ(Row(form, 5035)[1], "3000  (= 3 mm)");
  EXPECT_EQ(Row(form, 5035)[5], "0.001 mm");
  EXPECT_EQ(form.AccessMask(), 3);
}

TEST_F(ParAppViewFormTest, TheValueEditWritesWhatItAcceptsAndRefusesTheRest) {
  TParAppViewForm& form = Show(Online("USER"), 5000);
  Select(form, 1234);
  EXPECT_EQ(form.EdValue->Text(), "12.5 mm");
  EXPECT_TRUE(form.EdValue->Enabled());
  EXPECT_EQ(form.StatusBar->PanelText(1), "Path:\\\\Values\\Max speed");

  // The cases run in this order on one drive, so each starts from what the earlier ones wrote:
  // "0012h" comes back after the empty text because 12h was written before. 4.66 mm is 4660 steps,
  // or 1234h, sent as 34 12; 60 mm is EA60h. Plain digits for 5002 are hexadecimal, so "100" is
  // 256 and too big for one byte. A value over the maximum is replaced by the maximum, other
  // refused texts by the present value.
  const struct {
    int32_t upid;
    const char* text;
    const char* request;  // "" when refused
    const char* message;
    const char* edit_after;
  } cases[] = {
      {1234, "4.66 mm", "89 02 D2 04 34 12", "", ""},
      {1234, "4.66mm", "89 02 D2 04 34 12", "", ""},
      {1234, "4.66", "89 02 D2 04 34 12", "", ""},
      {1234, "4.66 m", "", "Wrong Unit! Unit 'mm' expected, but 'm' found!", "4.66 mm"},
      {1234, "70 mm", "", "Value is too big. The maximum is 60 mm", "60 mm"},
      {1234, "60 mm", "89 02 D2 04 60 EA", "", ""},
      {5001, "12h", "89 02 89 13 12 00", "", ""},
      {5001, "12H", "89 02 89 13 12 00", "", ""},
      {5001, "$12", "89 02 89 13 12 00", "", ""},
      {5001, " 12 ", "89 02 89 13 12 00", "", ""},
      {5001, "", "", "Invalid Hexadecimal Value!", "0012h"},
      {5002, "100", "", "Value out of 8 bit integer range!", "00h"},
      {5003, "FF", "89 02 8B 13 FF", "", ""},
      {5004, "123456789", "", "Maximal string length exceeded!", "Axis"},
  };
  for (const auto& c : cases) {
    Select(form, c.upid);
    form.EdValue->UserEditText(c.text);
    // The message has to be expected beforehand, since the dialog opens inside Execute.
    if (*c.message) dialogs_.ExpectMessage(c.message, mrOk);
    form.ActEnter->Execute();
    Settle(form);
    const std::vector<std::string> sent = NewRequests();
    if (*c.request) {
      // Exactly one request: a successful write is not followed by a read.
      EXPECT_EQ(sent, std::vector<std::string>{c.request}) << c.text;
    } else {
      EXPECT_EQ(sent, std::vector<std::string>{}) << c.text;
      EXPECT_EQ(form.EdValue->Text(), c.edit_after) << c.text;
    }
  }
}

TEST_F(ParAppViewFormTest, AValueTheDriveRefusesShowsStarsAndIsReadAgainAtMostThreeTimes) {
  TParAppViewForm& form = Show(Online("USER"), 5000);
  const auto reads_of_max_speed = [this] {
    // NewRequests hands out each request once, so a second call of this lambda counts afresh.
    size_t reads = 0;
    for (const std::string& request : NewRequests()) reads += request == "88 00 D2 04";
    return reads;
  };
  // Refused at the read and at each of the three reads again.
  line_.drive.Memory().SetParameterErrors(1234, 0x05, 4);
  form.ActUpdate->Execute();
  Settle(form);
  EXPECT_EQ(reads_of_max_speed(), 4u);
  EXPECT_EQ(Row(form, 1234)[1], "***");
  EXPECT_EQ(Row(form, 1234)[2], "***");
  EXPECT_EQ(form.ItemOf(*Parameters(*device_).GetParameter(1234))->ImageIndex(), -1);
  EXPECT_EQ(Row(form, 5001)[1], "0000h ");  // the others were read

  // The four errors set above are used up by now, so a single read succeeds and the stars give way
  // to the value.
  form.ActUpdate->Execute();
  Settle(form);
  EXPECT_EQ(reads_of_max_speed(), 1u);
  EXPECT_EQ(Row(form, 1234)[1], "12.5 mm");
  EXPECT_EQ(Row(form, 1234)[2], "30D4h");
}

TEST_F(ParAppViewFormTest, AReadTheDriveLeavesUnansweredShowsStars) {
  TParAppViewForm& form = Show(Online("USER"), 5000);
  line_.drive.SetSilent(true);
  form.ActUpdate->Execute();
  Settle(form, true);
  // The connection is lost with the first request left unanswered and the read is given up:
  // the values it invalidated show unread.
  EXPECT_EQ(Row(form, 1234)[1], "***");
  // Show had read this value before. Silence costs this row its value as well, whereas a refusal
  // affected just the parameter refused.
  EXPECT_EQ(Row(form, 5001)[1], "***");
}

TEST_F(ParAppViewFormTest, AParameterToShowIsSelectedAndAValueWrittenElsewhereIsShown) {
  TParAppViewForm& form = Show(Online("USER"), 5000);
  TParameterService& service = Parameters(*device_);
  // Another row is selected first, so that the change of selection below can be seen.
  Select(form, 1234);
  TParameter& shown = *service.GetParameter(5001);
  form.ShowParameter(shown);
  Settle(form);
  EXPECT_EQ(form.ListView->Selected(), form.ItemOf(shown));
  EXPECT_EQ(form.ListView->ItemFocused(), form.ItemOf(shown));
  EXPECT_EQ(service.ParameterToShow(), nullptr);  // shown once

  TParameter& speed = *service.GetParameter(1234);
  // The write is made by a client of its own and not through the form, so the row can change only
  // because the form learns of it. "20" has no unit and is taken as scaled, which gives 20 mm.
  RunBatch(*device_, [&](TServiceClient& client) {
    service.PrepareModify(client);
    speed.SetValueText("20", usMetric, "SCALED");
    speed.Modify(client);
    client.Wait(KxInfinite);
    service.ExecuteModify(client);
  });
  Settle(form);
  EXPECT_EQ(Row(form, 1234)[1], "20 mm");
  // Refreshing the row must not move the selection to the parameter written.
  EXPECT_EQ(form.ListView->Selected(), form.ItemOf(shown));
}

TEST_F(ParAppViewFormTest, EnterOnAYesNoValueInvertsItWhateverTheEditHolds) {
  TParAppViewForm& form = Show(Online("USER"), 5000);
  Select(form, 5005);
  // This text would be no valid value. Enter ignores it here and turns the 0 held by the drive
  // into 01 00; 8D 13 is UPID 5005.
  form.EdValue->UserEditText("nonsense");
  form.ActEnter->Execute();
  Settle(form);
  EXPECT_EQ(NewRequests(), std::vector<std::string>{"89 02 8D 13 01 00"});
}

TEST_F(ParAppViewFormTest, AGuestOnlyReadsAndSwitchingTheUPIDModeRebuildsTheList) {
  // Case in the user name does not matter. The four masks have no bit in common: 48 is 30h, 12 is
  // 0Ch, 3 is 03h and 64 is 40h.
  EXPECT_EQ(TParAppViewForm::AccessMaskOf("developer"), 48);
  EXPECT_EQ(TParAppViewForm::AccessMaskOf("SERVICE"), 12);
  EXPECT_EQ(TParAppViewForm::AccessMaskOf("USER"), 3);
  EXPECT_EQ(TParAppViewForm::AccessMaskOf("GUEST"), 64);

  DisplayModes.UPIDDispMode = "HEX";
  TParAppViewForm& form = Show(Online("GUEST"), 5000);
  EXPECT_EQ(form.ListView->Count(), 17);  // the one USER cannot read too
  for (int i = 0; i < form.ListView->Count(); ++i) {
    // The constant counts columns including the caption, subitems start behind it, hence the minus
    // 1.
    EXPECT_EQ(form.ListView->Item(i)->SubItem(TParAppViewForm::kAttr - 1), "R") << i;
  }
  Select(form, 1234);
  EXPECT_EQ(form.EdValue->Text(), "12.5 mm");
  EXPECT_FALSE(form.EdValue->Enabled());
  // Typing, Enter and opening the row are all tried in spite of the disabled edit, and none may
  // send anything.
  form.EdValue->UserEditText("4 mm");
  form.ActEnter->Execute();
  form.OpenSelected();
  Settle(form);
  EXPECT_EQ(NewRequests(), std::vector<std::string>{});
  EXPECT_EQ(Row(form, 5034)[1], "1B59h => unknown!");  // a guest reads no variable

  EXPECT_EQ(Row(form, 1234)[3], "04D2h");
  DisplayModes.UPIDDispMode = "DEC";
  // Nothing tells the form of the new mode. It notices the change when the action is updated and
  // builds the list again.
  form.ActShowParDet->Update();
  Settle(form);
  EXPECT_EQ(Row(form, 1234)[3], "1234");
  // The mode is global, so it is put back for the tests that follow.
  DisplayModes.UPIDDispMode = "HEX";
}

TEST_F(ParAppViewFormTest, ADeveloperSeesBothUPIDsAndTheDetailsColumnsComeAndGo) {
  DisplayModes.UPIDDispMode = "HEX";
  TParAppViewForm& form = Show(Online("DEVELOPER"), 5000);
  // The second number appears only where the two differ; parameter 1234 has a single one.
  EXPECT_EQ(Row(form, 4660)[3], "0A2Ch (1234h)");
  EXPECT_EQ(Row(form, 1234)[3], "04D2h");
  // The state at the start is read, not assumed, and the expectations are written for either case.
  const bool details = form.Client().ShowDetails;
  form.ActShowParDet->Execute();
  EXPECT_EQ(form.Client().ShowDetails, !details);
  // A hidden column has width 0. If details were shown before, the width must now be 0, and the
  // caption offers to show them again.
  EXPECT_EQ(form.ListView->Column(TParAppViewForm::kMin).Width == 0, details);
  EXPECT_EQ(form.ActShowParDet->Caption(), details ? "Show Details" : "Hide Details");
  form.ActShowParDet->Execute();
  EXPECT_EQ(form.ListView->Column(TParAppViewForm::kMin).Width == 0, !details);
}

// A width the user gives a column stays with the view and goes back to the manager, from which
// every view made later starts.
TEST_F(ParAppViewFormTest, AColumnWidthTheUserDragsIsKeptForTheNextDirectoriesAndViews) {
  TParAppViewForm& form = Show(Online("SERVICE"), 5000);
  // One drag from begin to end. The width of 230 at the end is the one that reaches the manager.
  form.ListView->UserColumnTrack(ctBeginTrack, TParAppViewForm::kName, 50);
  form.ListView->UserColumnTrack(ctEndTrack, TParAppViewForm::kName, 230);
  EXPECT_EQ(parameters_.GetColumnWidth(TParAppViewForm::kName), 230);
  // The view is deactivated and then released before Show asks the factory again and replaces the
  // entry.
  view_->Deactivate();
  view_->Release();
  TParAppViewForm& next = Show(*device_, 5000);
  EXPECT_EQ(next.ListView->Column(TParAppViewForm::kName).Width, 230);
  TApplicationView& other = factory_.GetView();  // a view of its own, made now
  auto* other_form = dynamic_cast<TParAppViewForm*>(other.Panel()->Owner());
  EXPECT_EQ(other_form->Client().GetColumnWidth(TParAppViewForm::kName), 230);
  // This view was never stored in view_, so the destructor does not know of it and the test gives
  // it back itself.
  other.Release();
}

TEST_F(ParAppViewFormTest, ASavedClassIsWrittenBackOnlyWhereTheUserMayWrite) {
  TParAppViewForm& form = Show(Online("USER"), 5000);
  (void)form;
  test::TTempFolder folder;
  const std::string file = folder.Path("gains.cfg");
  // The handler runs while the dialog is open, so it is set up before the action. It picks the
  // only class offered and confirms.
  dialogs_.ExpectModal("SelectListDlg", [this](TForm& shown) {
    EXPECT_EQ(shown.Caption(), "Save Parameter Class");
    ASSERT_EQ(select_list_.GetItems().Count(), 1);
    EXPECT_EQ(select_list_.GetItems()[0], "Gains");
    select_list_.ListBox->UserSelect(0);
    select_list_.OKBtn->Click();
  });
  dialogs_.ExpectFileDialog(file);
  EXPECT_TRUE(RunAction(TParAppViewForm::kFileSave));
  // Saving goes on after the action has returned, in an object shared beyond this view. The rows
  // are complete only once it is idle.
  TParameterTreeData& data = SharedParameterTreeData();
  EXPECT_TRUE(PumpUntil([&data] { return data.State() == TParameterTreeData::tsIdle; }));
  // Both rows are saved, including the one this user may not write.
  ASSERT_EQ(data.Rows().size(), 2u);
  auto& desktop = dynamic_cast<TRecordingDesktop&>(application_.Desktop());
  EXPECT_EQ(desktop.Beeps(), 1);  // saved
  // Throws away the reads made for saving, so that the check at the end sees the writes alone.
  NewRequests();

  dialogs_.ExpectFileDialog(file);
  dialogs_.ExpectMessage("not writable for the user and were not written:\rGains\\Locked gain",
                         mrOk);
  EXPECT_TRUE(RunAction(TParAppViewForm::kFileOpen));
  // While the rows go to the drive, Open and Save only beep.
  EXPECT_TRUE(RunAction(TParAppViewForm::kFileOpen));
  EXPECT_TRUE(RunAction(TParAppViewForm::kFileSave));
  // One beep came from the save and one from each of the two calls while busy. Those calls still
  // report true, because the view took the action even though it did nothing more.
  EXPECT_EQ(desktop.Beeps(), 3);
  EXPECT_TRUE(PumpUntil([&data] { return !data.InUse; }));
  // Of the two rows one is written: 71 17 is UPID 6001. The locked one appears in the message
  // instead.
  EXPECT_EQ(NewRequests(), std::vector<std::string>{"89 02 71 17 00 00"});
  EXPECT_FALSE(RunAction(15));  // printing is not offered
}

}  // namespace
}  // namespace tav
