/*
 * Runs the whole program against a simulated drive on a pseudo terminal, logs in through the
 * program's own dialogs with scripted answers, hands the device tree window to an act and closes
 * the program again. RunTreeWindowAfterLogin owns the clock, the drive, the line and the run, and
 * does its work from an idle handler inside the program's loop. RenderTreeWindowAfterLogin builds
 * on it, with an act that brings up the window of the shot and saves it. Waits go through Await,
 * so one that fails ends the program and comes back as false. An answer to a dialog must be
 * scripted before the step that opens it.
 */
#include "tests/form_png/tree_window_login.h"

#include <QtWidgets/QTreeWidget>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/forms/language_sel_form.h"
#include "app/forms/login/device_login_dialog.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "comm/ports/rs_driver.h"
#include "comm/server/vesk_server.h"
#include "curves/data/curve.h"
#include "curves/forms/curve_data_view_form.h"
#include "curves/forms/curve_view_form.h"
#include "curves/forms/wizard_form.h"
#include "curves/service/curve_service.h"
#include "curves/types/curve_manager.h"
#include "data/modules/module_service.h"
#include "data/units/unit_service.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/variables/variable_service.h"
#include "data/views/par_app_view_form.h"
#include "data/views/par_wizard_form.h"
#include "data/views/upid_browser_form.h"
#include "data/views/var_app_view_form.h"
#include "device/devices/device.h"
#include "device/status/status_service.h"
#include "device/devices/device_manager.h"
#include "device/services/update_bracket.h"
#include "device/properties/property_window.h"
#include "device/views/application_view.h"
#include "drive/control_panel/control_panel_service.h"
#include "drive/forms/control_panel_form.h"
#include "drive/command_table/command_table_service.h"
#include "drive/forms/command_table_view_form.h"
#include "drive/forms/ring_view_form.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/service/zeb_service.h"
#include "scripting/forms/test_window.h"
#include "tools/motor_wizard/dialog/motor_wizard_dialog.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/export/raw_data_check_form.h"
#include "tools/search/search_par_form.h"
#include "scope/forms/osci_graph_view.h"
#include "scope/forms/osci_set_view.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "tests/app/program_run.h"
#include "tests/form_png/program_wait.h"
#include "tests/form_png/zeb_dialog_samples.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drive_trees.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/sim/pty_transport.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/support/manual_timer_clock.h"
#include "ui/application.h"
#include "ui/qt/qt_back_end.h"

namespace tav::form_png {

namespace {

// The simulated drive of drive_sim, on a parameter tree whose description the tests' program
// folder holds; with the watched variables, also the tree of the variables' values.
void SetUpDrive(sim::DriveModel& drive, const std::string& tree_file, bool watch_variables) {
  sim::SimulatedDrive::SetUp(drive, test::TProgramRun::ProgramFolder() + "Firmware/" + tree_file);
  drive.Memory().SetParameter(1020, "LMD-1");
  drive.Memory().SetParameter(1060, "3.2 b7");
  // The trees without watched variables need no more than the two values above.
  if (!watch_variables) return;
  drive.Memory().AddInfoNode(0x1100, 0,
                             sim::InfoNodeBytes(sim::kTreeFileNode, 2, "WatchVars_T1_V1"));
  // The length is given because the value holds a zero byte, at which a plain literal would end.
  drive.Memory().SetParameter(0x1234, std::string("\x2A\x00", 2));
  drive.Memory().SetParameter(7102, std::string("\x01\x00", 2));
  drive.Memory().SetParameter(7103, "Axis 1");
  // Low byte first, these four bytes are 0x1234, the number of the parameter set above.
  drive.Memory().SetParameter(7104, std::string("\x34\x12\x00\x00", 4));
  drive.Memory().SetParameter(7105, std::string("\x05\x00", 2));
  drive.Memory().SetParameter(7106, std::string("\x64\x00", 2));
}

// The sample drive's control panel: motion commands come from the PC, and its motor supply is
// low (warn bit 1).
void SetUpOperation(sim::DriveMemory& memory) {
  memory.SetParameter(6020, std::string("\x10\x00", 2));
  memory.SetParameter(6013, std::string("\x02\x00", 2));
}

// A copy of the curve under another name and ID, not downloaded.
std::unique_ptr<TCurve> CopyOf(TCurveService& service, const TCurve& curve, const std::string& name,
                               int64_t id) {
  // The copy goes through the dictionaries that a curve saves itself to, so it shares no state
  // with the source through them and the source stays as it is.
  const TRef<TSLDictionary> header = MakeRef<TSLDictionary>();
  const TRef<TSLDictionary> data = MakeRef<TSLDictionary>();
  curve.SaveInfo(*header);
  curve.SaveData(*data);
  // The flag is changed in the saved data, before the new curve is built from it.
  As<TSLDictionary>(data->GetObjWithName("Info")).SetBoolean("Downloaded", false);
  auto copy = std::make_unique<TCurve>(service.Device().Manager().Model(), *header, *data);
  copy->SetName(name);
  copy->SetCurveName(name);
  copy->SetID(id);
  return copy;
}

// Knows a failed login by the exact English line in the login window's log. With another wording
// or language a failure would go unnoticed, and the wait for the device would last until its
// bound.
bool LoginFailed() {
  const TStrings& lines = ProgramForms.LoginInfoForm->Memo1->Lines();
  for (int i = 0; i < lines.Count(); ++i) {
    if (lines[i] == "An error has occurred during the login process!") return true;
  }
  return false;
}

// Lets the messages of the last changes be handled, so that the window shows them.
void HandlePendingMessages() {
  // Each pass posts an empty message, so that HandleMessage finds at least one to take. Further
  // passes reach the messages that handling the earlier ones has posted.
  for (int pass = 0; pass < 3; ++pass) {
    RequireApplication().Post([] {});
    RequireApplication().HandleMessage();
  }
}

// The user's answers to the windows of the login, each window handed to seen before its answer.
void ScriptDialogs(TScriptedDialogs& dialogs, const TTreeWindowShot& shot,
                   const TLoginWindowSeen& seen) {
  // The handlers run long after this function has returned, so seen and the shot are captured by
  // value.
  const auto show = [seen](TForm& form) {
    HandlePendingMessages();
    if (seen) seen(form);
  };
  // The answers are scripted in the order in which the login opens its windows: language, login
  // data, progress.
  dialogs.ExpectModal("LanguageSelForm", [show](TForm& form) {
    show(form);
    static_cast<TLanguageSelForm&>(form).OKBtn->Click();
  });
  dialogs.ExpectModal("DeviceLoginDialog", [shot, show](TForm& form) {
    auto& dialog = dynamic_cast<TDeviceLoginDialog&>(form);
    dialog.RS232Radio->UserClick();
    // The configuration file written in RunTreeWindowAfterLogin maps this port to the simulated
    // drive's line, so the two must name the same one.
    dialog.CbRSPort->UserSelect(2);  // "COM3"
    dialog.UserEdt->UserEditText(shot.id);
    dialog.PasswordEdt->UserEditText(shot.password);
    // Shown only once the fields are filled, so that a picture of the dialog has the user's
    // entries in it.
    show(form);
    dialog.OKBtn->Click();
  });
  dialogs.ExpectModal("LoginInfoForm", [show](TForm& form) {
    auto& info = dynamic_cast<TLoginInfoForm&>(form);
    // The close button is enabled when the login has ended, well or not; until then the loop runs
    // on inside this modal window.
    const bool ended = Await([&info] { return info.CloseBtn->Enabled(); }, "the login's end");
    // A window that is already closed has no button left to click, and after a failed wait the
    // program is ending anyway.
    if (!ended || !info.Visible()) return;
    show(form);
    info.CloseBtn->Click();
  });
}

// Records the swinging slider in a setup "Scope" of 200 samples at divider 1: position, speed,
// current and status word; false when it did not.
bool RecordSwing(TOsciService& service) {
  if (!Await([&service] { return service.GetServiceStatus() == ssStarted; },
             "the oscilloscope service's start")) {
    return false;
  }
  service.Times().PollPause = 0;  // the clock stands still: each status read follows at once
  TOsciClient& client = service.CreateClient("Scope", nullptr, false);
  TGeneralSettings& settings = *client.Settings;
  settings.NrOfSamples = 200;
  // 200 samples have 199 intervals between them, so the time is one interval short of the sample
  // count.
  settings.RecTime = 199 * service.GetIncrTime();
  // With no condition and each trigger off, the recording does not wait for a signal.
  settings.TrigCond = tcNone;
  for (int32_t i = 0; i < settings.GetTriggerCount(); ++i) settings.GetTrigger(i).TriggerOn = false;
  const struct {
    const char* section;
    const char* variable;
    TColor color;
    double division;
  } channels[] = {{"6991", "6007", clRed, 2.5},
                  {"6991", "6009", clBlue, 200},
                  {"6991", "6010", clGreen, 0.5},
                  {"6990", "6005", clFuchsia, 4096}};
  // Stops at the smaller of the setup's channel count and the four rows above, so neither is read
  // past its end.
  for (int32_t i = 0; i < settings.GetChannelCount() && i < 4; ++i) {
    TChannelSettings& channel = settings.GetChannel(i);
    channel.ChannelOn = true;
    channel.DirName = channels[i].section;
    channel.VarName = channels[i].variable;
    channel.Bind(*service.Variables());
    client.DisplaySettings->GetAxis(i).Visible = true;
    client.DisplaySettings->GetAxis(i).Color = static_cast<int32_t>(channels[i].color);
    client.DisplaySettings->GetAxis(i).DivWidth = channels[i].division;
  }
  // Starts only after the channels and their axes are set up, since the recording is to hold all
  // of them.
  client.Start();
  // Both are needed: a client that has not begun may be idle without data.
  return Await([&client] { return client.HasData && client.State == ocsIdle; },
               "the recording of the setup \"Scope\"");
}

// Waits until the parameter list has read its values: it may read them again.
bool AwaitValuesRead(TParAppViewForm& list, const std::string& what) {
  return Await(
      [&list] {
        // The action's state is brought up to date in each check, so that Enabled tells of this
        // moment and not of the last time the program refreshed it.
        list.ActUpdate->Update();
        return list.ActUpdate->Enabled();
      },
      what);
}

// The settings dialog of the graph window's setup on the page of that caption, saved while the
// graph window shows it modally: through "Display Settings" for the display page, which shows
// it alone, and "Settings" for the others.
bool SaveScopeSettings(TOsciGraphView& graph, const std::string& page, TScriptedDialogs& dialogs,
                       const std::function<bool(QWidget& window)>& save) {
  // Written by the handler below while Execute shows the dialog modally, so it has its final value
  // when Execute returns.
  bool saved = false;
  dialogs.ExpectModal("OsciSetView", [&](TForm& form) {
    auto& dialog = dynamic_cast<TOsciSetView&>(form);
    // Selects the page by its caption. If no page has it, the active page stays, the check below
    // fails and nothing is saved.
    for (int i = 0; i < dialog.PageControl->PageCount(); ++i) {
      TTabSheet* sheet = dialog.PageControl->Pages(i);
      if (sheet->Caption() == page) dialog.PageControl->SetActivePage(sheet);
    }
    HandlePendingMessages();
    saved = dialog.PageControl->ActivePage()->Caption() == page &&
            save(*TQtBackEnd::Widget(dialog));
    // Clicked whether or not the picture was saved, because the modal dialog must close for
    // Execute to return.
    dialog.Button1->Click();
  });
  (page == "Display" ? graph.DisSetAct : graph.SettingAct)->Execute();
  return saved;
}

// Makes the window of the shot show as the user makes it show: the project selected and the
// device's branch opened, the device or the directory selected (its values read), or the
// inspector on a variable of "User Defined"; and hands it to save.
bool ShowAndSave(TTreeAppForm& window, const TTreeWindowShot& shot, TScriptedDialogs& dialogs,
                 test::ManualTimerClock& clock, const std::function<bool(QWidget& window)>& save) {
  // Starts as the tree window; a case that opens another window puts that one here. The cases that
  // end with break then share the message handling and the save at the end.
  QWidget* shown = TQtBackEnd::Widget(window);
  const std::string device = "Project:\\\\" + window.CurrentDevice()->GetDisplayName();
  switch (shot.shown) {
    case TTreeWindowShot::shProject: {
      window.SelectPath("Project:\\\\");
      auto* tree = qobject_cast<QTreeWidget*>(TQtBackEnd::Widget(*window.MainTreeView));
      // The device is the first child of the project, which is the tree's only top item looked at
      // here.
      tree->expandItem(tree->topLevelItem(0)->child(0));
      break;
    }
    case TTreeWindowShot::shDevice:
      window.SelectPath(device);
      break;
    case TTreeWindowShot::shDirectory: {
      window.SelectPath(device + "\\Parameters\\" + shot.directory);
      // The view beside the tree is the panel of a form, and the panel's owner is that form. It is
      // asked for after SelectPath, which is what changes the current view.
      auto* list = dynamic_cast<TParAppViewForm*>(window.CurrentView()->Panel()->Owner());
      list->ActShowParDetExecute();
      if (!AwaitValuesRead(*list, "the read of the directory's values")) return false;
      break;
    }
    case TTreeWindowShot::shOscilloscope:
    case TTreeWindowShot::shScopeSettings: {
      // The recording comes first because it creates the setup "Scope", which the path below
      // selects.
      if (!RecordSwing(
              dynamic_cast<TOsciService&>(window.CurrentDevice()->GetService("OsciService")))) {
        return false;
      }
      window.SelectPath(device + "\\Oscilloscopes\\Scope");
      auto& graph = dynamic_cast<TOsciGraphView&>(*window.CurrentView()->Panel()->Owner());
      graph.FitView();
      if (shot.shown == TTreeWindowShot::shScopeSettings) {
        // The settings dialog is modal and closes before this returns, so it is saved inside its
        // handler and the common save at the end is skipped.
        return SaveScopeSettings(graph, shot.directory, dialogs, save);
      }
      break;
    }
    case TTreeWindowShot::shSetups: {
      auto& scope = dynamic_cast<TOsciService&>(window.CurrentDevice()->GetService("OsciService"));
      if (!RecordSwing(scope)) return false;
      // The comment is set on the setup that RecordSwing has just created, found by its name,
      // before the list of setups is shown.
      scope.SetClientComment("The slider swinging\r\non every channel", scope.IndexOfClient("Scope"));
      window.SelectPath(device + "\\Oscilloscopes");
      break;
    }
    case TTreeWindowShot::shErrors:
    case TTreeWindowShot::shMessages: {
      const bool errors = shot.shown == TTreeWindowShot::shErrors;
      window.SelectPath(device + (errors ? "\\Errors" : "\\Messages"));
      auto* form = dynamic_cast<TRingViewForm*>(window.CurrentView()->Panel()->Owner());
      // Waits for the rows and for the text in the status bar's second panel, so that the picture
      // has both.
      if (!Await(
              [form] {
                return form->ListView1->Count() > 0 && !form->StatusBar->PanelText(1).empty();
              },
              errors ? "the read of the error log" : "the read of the messages")) {
        return false;
      }
      break;
    }
    case TTreeWindowShot::shControlPanel: {
      window.SelectPath(device + "\\Control Panel");
      auto* form = dynamic_cast<TControlPanelForm*>(window.CurrentView()->Panel()->Owner());
      // Used below to tell whether the drive still owes an answer and whether its values have
      // arrived.
      TControlPanelService& service = *form->Service();
      const auto& variables = dynamic_cast<const TVariableService&>(
          window.CurrentDevice()->GetService("VariableService"));
      // The clock moves on only while no answer of the drive is awaited.
      const auto shows_drive = [&] {
        // A request of the panel, a running or pending transfer of variables and a status poll
        // under way each hold the clock, so that none of them runs into its timeout.
        const bool awaited = service.RequestState() != 0 || variables.TransferRunning() ||
                             variables.TransferPending() ||
                             service.Status()->PollState() == TStatusService::plInFlight;
        if (!awaited) clock.Advance(20);
        // The empty message keeps the loop turning, so that the condition is checked again even
        // when nothing else happens.
        RequireApplication().Post([] {});
        // The state is the word's high byte: 0x0812 shifted by 8 gives 8 and passes, 0x0912 gives
        // 9 and does not.
        return service.ValuesValid() && (service.StateWord >> 8) == 8 &&
               form->WarnErrorLbl->Visible();
      };
      if (!Await(shows_drive, "the control panel's values and warning")) return false;
      break;
    }
    case TTreeWindowShot::shCommandTable: {
      window.SelectPath(device + "\\Command Table");
      auto* form = dynamic_cast<TCommandTableViewForm*>(window.CurrentView()->Panel()->Owner());
      // An idle service alone is not enough, as it may not have begun; the first row must also
      // show a text in its second column.
      if (!Await(
              [form] {
                return form->Service()->IsIdle() && form->ListView->Count() > 0 &&
                       !form->ListView->Item(0)->SubItem(0).empty();
              },
              "the upload of the command table")) {
        return false;
      }
      form->ListView->UserSelect({0}, 0);
      break;
    }
    case TTreeWindowShot::shInspector: {
      auto& variables =
          dynamic_cast<TVariableService&>(window.CurrentDevice()->GetService("VariableService"));
      // The variable is added to the directory first and then given its name, address and display,
      // as the inspector shows the finished item.
      TVarItem& torque = variables.FindDir("User Defined")
                             ->AddVarItem("", "", vkUserDefined, -1, "SInt32");
      torque.SetName("Torque");
      torque.SetAddressText("0020:1000");
      torque.SetDisplayMode("HEX");
      torque.Properties().AddInfoText("English", "The torque the motor gives, in Nm.");
      TPropertyInspector& inspector = *ProgramForms.PropertyInspector;
      inspector.ShowProperties(torque, torque.Properties());
      inspector.Show();
      shown = TQtBackEnd::Widget(inspector);
      break;
    }
    case TTreeWindowShot::shVariables:
      window.SelectPath(device + "\\Variables");
      break;
    case TTreeWindowShot::shTestWindow: {
      TTestWindow& tester = *ProgramForms.TestWindow;
      tester.Show();
      RequireApplication().Activate(tester);
      // The page must be the active one before its fields are filled and its button clicked, as a
      // user would do it.
      tester.PageControl->SetActivePage(tester.BlockSheet);
      tester.EdBlockAddress->SetText("1000");
      tester.EdBlockSize->SetText("24");
      tester.BlockReadBtn->Click();
      // The button being enabled again marks the end of the read that the click began.
      if (!Await([&tester] { return tester.BlockReadBtn->Enabled(); }, "the block read")) {
        return false;
      }
      shown = TQtBackEnd::Widget(tester);
      break;
    }
    case TTreeWindowShot::shBrowser:
      UPIDBrowserForm->Open(*window.CurrentDevice(), 1234);  // "Max speed" of "Values"
      UPIDBrowserForm->Show();
      shown = TQtBackEnd::Widget(*UPIDBrowserForm);
      break;
    case TTreeWindowShot::shWizard: {
      window.SelectPath(device + "\\Parameters\\" + shot.directory);
      auto* list = dynamic_cast<TParAppViewForm*>(window.CurrentView()->Panel()->Owner());
      // The values are read before the wizard opens, since it starts from an entry of this list.
      if (!AwaitValuesRead(*list, "the read of the wizard's directory")) return false;
      // The wizard starts at the first entry, so the directory of the shot must list at least one
      // parameter. The entry's Data is taken as that parameter.
      auto& start = *static_cast<TParameter*>(list->ListView->Item(0)->Data);
      ParWizardForm->Init(start, start.Service(), list->AccessMask(), *list);
      ParWizardForm->Show();
      // One step forward, so that the picture shows the wizard past its opening page.
      ParWizardForm->ForwardAct->Execute();
      shown = TQtBackEnd::Widget(*ParWizardForm);
      break;
    }
    case TTreeWindowShot::shCurveWizard: {
      TDevice& drive = *window.CurrentDevice();
      WizardForm->NewMode = true;
      // Both modes are set before Prepare, which gets no curve to start from, only the device's
      // units and modules.
      WizardForm->JoinMode = false;
      WizardForm->Prepare(nullptr, dynamic_cast<TUnitService&>(drive.GetService("UnitService")),
                          dynamic_cast<TModuleService&>(drive.GetService("ModuleService")));
      WizardForm->Show();
      WizardForm->NextBtn->Click();
      shown = TQtBackEnd::Widget(*WizardForm);
      break;
    }
    case TTreeWindowShot::shMotorWizard: {
      // Set before the load below; a load that fails ends the shot without a picture.
      MotWizManager->KeepActualValues = true;
      if (!MotWizManager->LoadADF(*window.CurrentDevice(), false)) return false;
      TMotorWizardDialog& wizard = *ProgramForms.MotorWizardDialog;
      wizard.Show();
      // The stator is chosen before the slider, and the change handler is called by hand after
      // each choice.
      for (TComboBox* choice : {wizard.StatorCbo, wizard.SliderCbo}) {
        choice->SetItemIndex(0);  // as the user's choice shows it
        wizard.ComboBoxChange(*choice);
      }
      shown = TQtBackEnd::Widget(wizard);
      break;
    }
    case TTreeWindowShot::shCurveList:
    case TTreeWindowShot::shCurveView:
    case TTreeWindowShot::shCurveData:
    case TTreeWindowShot::shRawData: {
      auto& curves =
          dynamic_cast<TCurveService&>(window.CurrentDevice()->GetService("CurveService"));
      // Idle counts only once the service has started: before that it may be idle without any
      // curve, and the curve at index 0 is needed below.
      if (!Await([&curves] { return curves.GetServiceStatus() >= ssStarted && curves.IsIdle(); },
                 "the upload of the curves")) {
        return false;
      }
      window.SelectPath(device + "\\Curves");
      TCurve& swing = *curves.GetDownloadCurve(0);
      if (shot.shown == TTreeWindowShot::shRawData) {
        // The draft gives the choice a curve of the edit list beside the downloaded one.
        curves.InsertEditCurve(CopyOf(curves, swing, "Swing draft", 4), 0);
        auto& parameters = dynamic_cast<TParameterService&>(
            window.CurrentDevice()->GetService("ParameterService"));
        TRawDataCheckForm& choice = *ProgramForms.RawDataCheckForm;
        choice.Init(&parameters, &curves, nullptr);
        choice.Show();
        shown = TQtBackEnd::Widget(choice);
      } else if (shot.shown == TTreeWindowShot::shCurveList) {
        // The bracket ends with this branch, before the messages are handled and the window is
        // saved.
        TUpdateBracket bracket(curves.Provider());
        // Inserted at the current count, which is behind the last curve, so the original keeps
        // index 0.
        curves.InsertDownloadCurve(CopyOf(curves, swing, "Swing copy", 3),
                                   curves.GetDownloadCurveCount());
        curves.InsertEditCurve(CopyOf(curves, swing, "Swing draft", 4), 0);
      } else if (shot.shown == TTreeWindowShot::shCurveView) {
        CurveViewForm->SetCurve(&swing);
        CurveViewForm->Show();
        CurveViewForm->FitViewExecute();
        shown = TQtBackEnd::Widget(*CurveViewForm);
      } else {
        auto& table =
            dynamic_cast<TCurveDataViewForm&>(CurveManager->GetDataWindow(&window, swing));
        table.SetCurve(&swing, &curves);
        table.Show();
        shown = TQtBackEnd::Widget(table);
      }
      break;
    }
    case TTreeWindowShot::shZebDialog: {
      TForm* dialog = ShowZebDialog(window, shot.directory, clock);
      // No dialog came up for the name in shot.directory, so there is nothing to save.
      if (!dialog) return false;
      shown = TQtBackEnd::Widget(*dialog);
      break;
    }
    case TTreeWindowShot::shZebTable:
    case TTreeWindowShot::shZebRows: {
      TZebAppForm& table = *ProgramForms.ZebAppForm;
      // The table is tied to the current device before it shows.
      table.UpdateDevice();
      table.Show();
      // The clock moves on only while no answer of the drive is awaited.
      const auto shows_table = [&table, &clock] {
        // Asked for anew in each check, as the table may have no service yet. The clock moves only
        // in the service's pause between two requests.
        TZebService* service = table.Service();
        if (service && service->RequestState() == zsPause) clock.Advance(20);
        RequireApplication().Post([] {});
        return service && table.ActCmdValue->Caption() == "2";
      };
      if (!Await(shows_table, "the position table's running command")) return false;
      // The rows are a panel within the same window, saved without what surrounds it.
      shown = shot.shown == TTreeWindowShot::shZebRows ? TQtBackEnd::Widget(*table.ZebTablePnl)
                                                        : TQtBackEnd::Widget(table);
      break;
    }
    case TTreeWindowShot::shLanguageQuestion:
    case TTreeWindowShot::shLoginDialog:
    case TTreeWindowShot::shLoginProgress:
      return false;  // the login shows them, before the window
    case TTreeWindowShot::shSearch:
      ProgramForms.SearchParForm->Show();
      shown = TQtBackEnd::Widget(*ProgramForms.SearchParForm);
      break;
    case TTreeWindowShot::shSection: {
      window.SelectPath(device + "\\Variables\\" + shot.directory);
      auto* watch = dynamic_cast<TVarAppViewForm*>(window.CurrentView()->Panel()->Owner());
      watch->ActShowDetailsExecute();
      watch->AcReadAllExecute();
      // "---" stands in the first row until its value has been read, so rows alone do not end the
      // wait.
      if (!Await(
              [watch] {
                return watch->ListView->Count() > 0 &&
                       watch->ListView->Item(0)->SubItem(0) != "---";
              },
              "the read of the section's values")) {
        return false;
      }
      watch->ListView->SetSelected(watch->ListView->Item(0));
      break;
    }
  }
  // Whatever the case has changed is drawn before the window is handed to save.
  HandlePendingMessages();
  return save(*shown);
}

}  // namespace

// Saves either one of the login's windows, through seen while the login runs, or a window shown
// after it, through ShowAndSave.
bool RenderTreeWindowAfterLogin(const TTreeWindowShot& shot,
                                const std::function<bool(QWidget& window)>& save) {
  const bool login_window = shot.shown == TTreeWindowShot::shLanguageQuestion ||
                            shot.shown == TTreeWindowShot::shLoginDialog ||
                            shot.shown == TTreeWindowShot::shLoginProgress;
  // The last name also falls to shots that are not of the login; seen checks login_window first,
  // so it has no effect there.
  const char* login_form = shot.shown == TTreeWindowShot::shLanguageQuestion ? "LanguageSelForm"
                           : shot.shown == TTreeWindowShot::shLoginDialog    ? "DeviceLoginDialog"
                                                                             : "LoginInfoForm";
  bool saved = false;
  const auto seen = [&](TForm& form) {
    if (login_window && form.Name() == login_form) saved = save(*TQtBackEnd::Widget(form));
  };
  const bool ran = RunTreeWindowAfterLogin(
      shot,
      [&](TTreeAppForm& window, TScriptedDialogs& dialogs, test::ManualTimerClock& clock) {
        // For a window of the login, saved already has its value here. The act then just returns
        // it, and the program still logs in and closes in the usual way.
        if (!login_window) saved = ShowAndSave(window, shot, dialogs, clock, save);
        return saved;
      },
      seen);
  // A picture alone is not enough: the program must also have ended well.
  return ran && saved;
}

// Returns true only if the login brought a device, act returned true and the program then ended
// with status 0. The tree window is valid for act only during its call.
bool RunTreeWindowAfterLogin(const TTreeWindowShot& shot, const TTreeWindowAct& act,
                             const TLoginWindowSeen& seen) {
  test::ManualTimerClock clock;  // no answer of the drive comes too late on a loaded machine
  // Objects declared later use the earlier ones, and destruction runs in reverse: the program goes
  // first, then the line, then the drive, and the clock last.
  sim::DriveModel drive;
  const bool view_tree =
      shot.shown == TTreeWindowShot::shBrowser || shot.shown == TTreeWindowShot::shWizard;
  const bool zeb_table =
      shot.shown == TTreeWindowShot::shZebTable || shot.shown == TTreeWindowShot::shZebRows;
  const bool zeb = zeb_table || shot.shown == TTreeWindowShot::shZebDialog;
  // The shots of the view tree and of the Zeb windows need a parameter tree from the tests'
  // folder; the others run on the sample drive with the shipped program folder.
  const bool sample = !view_tree && !zeb;
  // Declared out here so that the sample drive lives until the program has ended, while the other
  // shots leave it empty.
  std::optional<sim::SampleDrive> sample_drive;
  if (sample) {
    // The drive reads the same clock as the program, so its motion advances only when the test
    // moves the time on.
    sample_drive.emplace(drive, test::TProgramRun::ShippedProgramFolder() + "Firmware",
                         [&clock] { return clock.Now(); });
    if (shot.shown == TTreeWindowShot::shControlPanel) SetUpOperation(drive.Memory());
  } else {
    SetUpDrive(drive, view_tree ? "views/View_T1_V1.IN2" : "Zeb_T1_V01S02.IN2", view_tree);
  }
  if (zeb_table) drive.Memory().SetStatusWords({0xC000, 0, 0, 0});  // online, firmware running
  if (zeb) drive.ZebTable().Preset();
  sim::PtyTransport line(drive);
  // Passes on what the drive sends unasked, framed like its answers, straight to the line.
  drive.Scope().OnEvent = [&line](const std::string& telegram) {
    line.WriteRaw(sim::PtyTransport::Frame(telegram));
  };
  drive.ZebTable().OnEvent = drive.Scope().OnEvent;
  const std::string program_folder = sample ? test::TProgramRun::ShippedProgramFolder()
                                            : test::TProgramRun::ProgramFolder();
  test::TProgramRun run(
      [](TApplication& application) { return std::make_shared<TQtBackEnd>(application); },
      program_folder);
  // The user's folder must exist before the configuration is written into it.
  std::filesystem::create_directories(run.UserFile(""));
  // Sets English, whose texts LoginFailed and the scripted messages rely on, and maps COM3 to the
  // line's device path.
  run.data_home.WriteFile(run.UserFolder() + "ViewConfig.ini",
                          "[D /ViewConfig [D /Language 'English' /UnitSystem 'Metric' ] "
                          "/LoginConfig [D ] /CANDriverConfig [D /InterfaceSelection 0 "
                          "/BaudRateSelection 2 /VeskMasterMACID 255 ] /SerialPorts [D /COM3 '" +
                              line.DevicePath() + "' ] ]");
  // Scripted before the run, as the first of these windows opens inside it.
  ScriptDialogs(run.dialogs, shot, seen);
  bool asked = false;
  bool done = false;
  std::vector<std::string> parameters = {"-NoAuto"};
  if (!sample) parameters.push_back(zeb ? "-INIFile:ZebTable.ini" : "-INIFile:Drive.ini");
  // The callback runs once the program's main form exists, so the driver and the idle handler are
  // set up there and not before.
  const int status = run.Run(parameters, [&] {
    auto& driver =
        dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver("COM3"));
    driver.SetOpenDelay(0);
    driver.SetByteGap(5000);  // a loaded machine may pause within a frame
    RequireApplication().AddIdleHandler([&] {
      // The handler is called again and again; it does nothing until the program is ready with a
      // window, and nothing once it has begun.
      if (asked || !MainForm->IsReady() || MainForm->WindowList().empty()) return true;
      // Set before the login starts, because the dialogs and waits below run the loop again and
      // would otherwise enter this handler a second time.
      asked = true;
      auto& window = dynamic_cast<TTreeAppForm&>(*MainForm->WindowList().front().second);
      window.LoginAct->Execute();
      // The device's entry shows once the tree has taken the device in.
      const bool logged_in = Await(
          [&window] {
            return LoginFailed() ||
                   (window.CurrentDevice() != nullptr && !ProgramForms.LoginInfoForm->Visible());
          },
          "the device's entry in the tree after the login");
      // Without a device the window closes with no question scripted, and done stays false, so the
      // run counts as failed.
      if (!logged_in || !window.CurrentDevice()) {
        window.Close();
        return true;
      }
      done = act(window, run.dialogs, clock);
      // A shot may have left one of these open. They are all hidden, whichever shot it was, before
      // the tree window closes.
      TForm* const dialogs[] = {UPIDBrowserForm, ParWizardForm, ProgramForms.SearchParForm,
                                WizardForm, ProgramForms.RawDataCheckForm};
      for (TForm* dialog : dialogs) dialog->Hide();
      ProgramForms.ZebAppForm->Hide();
      // Scripted just before Close, which asks this while a device is logged in.
      run.dialogs.ExpectMessage("Are you sure you want to close this window?", mrYes);
      // The wait that follows stands before done in the condition, so the program is brought to
      // its end even when act has failed.
      window.Close();
      // The logout and the program's end follow in the loop.
      done = Await([] { return RequireApplication().Terminated(); },
                   "the program's end after its window closed") &&
             done;
      return true;
    });
  });
  // The callbacks refer to the line, which is destroyed before the drive, so they are taken off
  // while both still exist.
  drive.Scope().OnEvent = nullptr;
  drive.ZebTable().OnEvent = nullptr;
  // Reports what the dialog script finds amiss, such as an answer left over; it does not change
  // the result.
  const std::string unused = run.dialogs.Verify();
  if (!unused.empty()) std::fprintf(stderr, "form_png: %s\n", unused.c_str());
  return status == 0 && done;
}

}  // namespace tav::form_png
