#include "tests/form_png/tree_window_login.h"

#include <QtWidgets/QTreeWidget>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/forms/language_sel_form.h"
#include "app/forms/login/device_login_dialog.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "comm/ports/rs_driver.h"
#include "comm/server/vesk_server.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "data/views/par_app_view_form.h"
#include "device/devices/device.h"
#include "device/properties/property_inspector.h"
#include "device/views/application_view.h"
#include "scope/forms/osci_graph_view.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "tests/app/program_run.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/sim/simulated_drive.h"
#include "tests/support/manual_timer_clock.h"
#include "ui/application.h"
#include "ui/qt/qt_back_end.h"

namespace tav::form_png {

namespace {

// The simulated drive of drive_sim, on a parameter tree whose description the tests' program
// folder holds: one with the oscilloscope's variables for its window.
void SetUpDrive(sim::DriveModel& drive, const TTreeWindowShot& shot) {
  const std::string tree = shot.shown == TTreeWindowShot::shOscilloscope
                               ? "Firmware/scope/Scope_T1_V1.IN2"
                               : "Firmware/OsTr_T1_V1.IN2";
  sim::SimulatedDrive::SetUp(drive, test::TProgramRun::ProgramFolder() + tree);
  drive.Scope().SetAdvancePerStatusRead(8);
  drive.Memory().SetParameter(1020, "LMD-1");
  drive.Memory().SetParameter(1060, "3.2 b7");
}

bool LoginFailed() {
  const TStrings& lines = ProgramForms.LoginInfoForm->Memo1->Lines();
  for (int i = 0; i < lines.Count(); ++i) {
    if (lines[i] == "An error has occurred during the login process!") return true;
  }
  return false;
}

void ScriptDialogs(TScriptedDialogs& dialogs, const TTreeWindowShot& shot) {
  dialogs.ExpectModal("LanguageSelForm", [](TForm& form) {
    static_cast<TLanguageSelForm&>(form).OKBtn->Click();
  });
  dialogs.ExpectModal("DeviceLoginDialog", [shot](TForm& form) {
    auto& dialog = dynamic_cast<TDeviceLoginDialog&>(form);
    dialog.RS232Radio->UserClick();
    dialog.CbRSPort->UserSelect(2);  // "COM3"
    dialog.UserEdt->UserEditText(shot.id);
    dialog.PasswordEdt->UserEditText(shot.password);
    dialog.OKBtn->Click();
  });
  dialogs.ExpectModal("LoginInfoForm", [](TForm& form) {
    auto& info = dynamic_cast<TLoginInfoForm&>(form);
    RequireApplication().RunUntil([&info] { return info.CloseBtn->Enabled(); });
    if (info.Visible()) info.CloseBtn->Click();
  });
}

// The window of the shot, as the user makes it show: the project selected and the device's
// branch opened, the device or the directory selected (its values read), or the inspector on a
// variable of "User Defined".
// Records the ramp on channel 1 in a setup "Scope" of 100 samples at divider 2.
void RecordRamp(TOsciService& service) {
  RequireApplication().RunUntil([&service] { return service.GetServiceStatus() == ssStarted; });
  TOsciClient& client = service.CreateClient("Scope", nullptr, false);
  TGeneralSettings& settings = *client.Settings;
  settings.NrOfSamples = 100;
  settings.RecTime = 99 * 2 * service.GetIncrTime();
  settings.TrigCond = tcNone;
  for (int32_t i = 0; i < settings.GetChannelCount(); ++i) settings.GetChannel(i).ChannelOn = false;
  for (int32_t i = 0; i < settings.GetTriggerCount(); ++i) settings.GetTrigger(i).TriggerOn = false;
  TChannelSettings& ramp = settings.GetChannel(0);
  ramp.ChannelOn = true;
  ramp.DirName = "9000";
  ramp.VarName = "9001";
  ramp.Bind(*service.Variables());
  client.DisplaySettings->GetAxis(0).Visible = true;
  client.DisplaySettings->GetAxis(0).Color = static_cast<int32_t>(clRed);
  client.Start();
  RequireApplication().RunUntil([&client] { return client.HasData && client.State == ocsIdle; });
}

QWidget* Show(TTreeAppForm& window, const TTreeWindowShot& shot) {
  QWidget* shown = TQtBackEnd::Widget(window);
  const std::string device = "Project:\\\\" + window.CurrentDevice()->GetDisplayName();
  switch (shot.shown) {
    case TTreeWindowShot::shProject: {
      window.SelectPath("Project:\\\\");
      auto* tree = qobject_cast<QTreeWidget*>(TQtBackEnd::Widget(*window.MainTreeView));
      tree->expandItem(tree->topLevelItem(0)->child(0));
      break;
    }
    case TTreeWindowShot::shDevice:
      window.SelectPath(device);
      break;
    case TTreeWindowShot::shDirectory: {
      window.SelectPath(device + "\\Parameters\\" + shot.directory);
      auto* list = dynamic_cast<TParAppViewForm*>(window.CurrentView()->Panel()->Owner());
      RequireApplication().RunUntil([list] {
        list->ActUpdate->Update();
        return list->ActUpdate->Enabled();
      });
      break;
    }
    case TTreeWindowShot::shOscilloscope: {
      RecordRamp(dynamic_cast<TOsciService&>(window.CurrentDevice()->GetService("OsciService")));
      window.SelectPath(device + "\\Oscilloscopes\\Scope");
      dynamic_cast<TOsciGraphView*>(window.CurrentView()->Panel()->Owner())->FitView();
      break;
    }
    case TTreeWindowShot::shInspector: {
      auto& variables =
          dynamic_cast<TVariableService&>(window.CurrentDevice()->GetService("VariableService"));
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
  }
  for (int pass = 0; pass < 3; ++pass) {
    RequireApplication().Post([] {});
    RequireApplication().HandleMessage();
  }
  return shown;
}

}  // namespace

bool RenderTreeWindowAfterLogin(const TTreeWindowShot& shot,
                                const std::function<bool(QWidget& window)>& save) {
  test::ManualTimerClock clock;  // no answer of the drive comes too late on a loaded machine
  sim::DriveModel drive;
  SetUpDrive(drive, shot);
  sim::PtyTransport line(drive);
  drive.Scope().OnEvent = [&line](const std::string& telegram) {
    line.WriteRaw(sim::PtyTransport::Frame(telegram));
  };
  test::TProgramRun run([](TApplication& application) {
    return std::make_shared<TQtBackEnd>(application);
  });
  std::filesystem::create_directories(test::TProgramRun::ProgramFolder() + "LOG");
  std::filesystem::create_directories(run.UserFile(""));
  run.data_home.WriteFile("Tavrio/Revuzaviz - 2.5/ViewConfig.ini",
                          "[D /ViewConfig [D /Language 'English' /UnitSystem 'Metric' ] "
                          "/LoginConfig [D ] /CANDriverConfig [D /InterfaceSelection 0 "
                          "/BaudRateSelection 2 /VeskMasterMACID 255 ] /SerialPorts [D /COM3 '" +
                              line.DevicePath() + "' ] ]");
  ScriptDialogs(run.dialogs, shot);
  bool asked = false;
  bool saved = false;
  const int status = run.Run({"-NoAuto", "-INIFile:Drive.ini"}, [&] {
    auto& driver =
        dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver("COM3"));
    driver.SetOpenDelay(0);
    driver.SetByteGap(5000);  // a loaded machine may pause within a frame
    RequireApplication().AddIdleHandler([&] {
      if (asked || !MainForm->IsReady() || MainForm->WindowList().empty()) return true;
      asked = true;
      auto& window = dynamic_cast<TTreeAppForm&>(*MainForm->WindowList().front().second);
      window.LoginAct->Execute();
      // The device's entry shows once the tree has taken the device in.
      RequireApplication().RunUntil([&window] {
        return LoginFailed() ||
               (window.CurrentDevice() != nullptr && !ProgramForms.LoginInfoForm->Visible());
      });
      if (!window.CurrentDevice()) {
        window.Close();
        return true;
      }
      saved = save(*Show(window, shot));
      run.dialogs.ExpectMessage("Are you sure you want to close this window?", mrYes);
      window.Close();
      return true;
    });
  });
  drive.Scope().OnEvent = nullptr;
  const std::string unused = run.dialogs.Verify();
  if (!unused.empty()) std::fprintf(stderr, "form_png: %s\n", unused.c_str());
  return status == 0 && saved;
}

}  // namespace tav::form_png
