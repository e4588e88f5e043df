// The main task's opening of devices: the requests of the windows, the steps that open a
// device online, offline or automatically, and the end of each open.
#include <exception>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/scan/adapter_form.h"
#include "app/settings/login_values.h"
#include "app/forms/main_form.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "edition/forms/table/zeb_app_form.h"
#include "app/forms/program_forms.h"
#include "comm/server/protocol_values.h"
#include "data/config/configuration_file.h"
#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/language/language_text.h"
#include "device/model/model_item.h"
#include "device/properties/property_window.h"
#include "device/vesk/developer_password.h"
#include "device/vesk/vesk_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "runtime/text/format.h"
#include "runtime/text/md5_digest.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "ui/application.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

// Equal texts, compared in a time that tells nothing of where they differ.
bool SecretsEqual(const std::string& a, const std::string& b) {
  // Both texts are reduced to digests first, so the comparison runs over the same length whatever
  // the texts are.
  return DigestsEqual(DigestOfString(a), DigestOfString(b));
}

}  // namespace

// Finds the lowest free number: with BOX1 and BOX3 open the result is BOX2. The name is not
// reserved, so it stays free until CreateDevice uses it.
std::string TMainForm::NextDeviceName() const {
  for (int n = 1;; ++n) {
    const std::string name = "BOX" + std::to_string(n);
    if (!system_->DeviceManager().DeviceExists(name)) return name;
  }
}

void TMainForm::LoadLoginSettings() {
  TDeviceLoginDialog& dialog = *ProgramForms.DeviceLoginDialog;
  // The dialog keeps a pointer to the form's own folders, so it must not use them after the form
  // is gone.
  dialog.Folders = &folders_;
  dialog.ZebEdition = IsZebEdition();
  dialog.RequestCANScan = [this] { RequestCANScan(); };
  dialog.RequestETHScan = [this] { RequestETHScan(); };
  // Settings without the section offer no ports.
  const TRef<TSLDictionary> no_login = MakeRef<TSLDictionary>();
  TProgramRegistry& login_copy = view_settings_.Copy(TViewSettings::vcLogin);
  const TSLDictionary& root = login_copy.Root();
  // Stays null when the section is missing; the dialog and the adapter form are both handed the
  // null in that case.
  const TSLDictionary* login_config =
      root.Exists("LoginConfig") ? &As<TSLDictionary>(root.GetObjWithName("LoginConfig"))
                                 : nullptr;
  dialog.LoadSettings(
      program_registry_.Root().Exists("Login") ? program_registry_.GetDirKey("Login") : *no_login,
      login_config);
  ProgramForms.AdapterForm->LoadSettings(login_config, login_copy);
}

void TMainForm::RequestLogin(TComponent*, const std::string& mode) {
  TDeviceLoginDialog& dialog = *ProgramForms.DeviceLoginDialog;
  // Lifts the lock that OpenDeviceStep puts on the choices for a start file.
  dialog.EnableChoices(true);
  if (state_ != stReady) return;
  device_name_ = NextDeviceName();
  dialog.DeviceName = device_name_;
  request_mode_ = mode;
  // The online and Zeb modes ask in the login dialog before the task is woken, and cancelling
  // leaves stReady. The offline modes ask nothing here, as their steps open their own dialogs in
  // the main task.
  if (SameText(mode, "TavrioOnline") || SameText(mode, "Zeb")) {
    if (dialog.ShowModal() == mrOk) state_ = stOpenDevice;
  } else if (SameText(mode, "TavrioOffline")) {
    state_ = stOpenDeviceOffline;
  } else if (SameText(mode, "TavrioCreateOfflineOldRel")) {
    state_ = stCreateDeviceOfflineOldRel;
  } else if (SameText(mode, "TavrioCreateOffline")) {
    state_ = stCreateDeviceOffline;
  }
  main_signal_->SetSignal(true);
}

void TMainForm::RequestLoginOnPort(TComponent*, const std::string& profile,
                                   const std::string& port) {
  request_port_ = port;
  // Here the mode is the name of a device profile, under which OpenDeviceWithParStep creates the
  // device unchanged.
  request_mode_ = profile;
  if (state_ != stReady) return;
  device_name_ = NextDeviceName();
  state_ = stOpenDeviceWithPar;
  main_signal_->SetSignal(true);
}

// The common frame of the steps that open a device. A step reports failure by throwing: the error
// is logged, and shown if show_error is set, the device the step created is destroyed and the
// state returns to stReady. A step that ends early without an error has to set stReady itself.
void TMainForm::RunOpenStep(bool show_error, const std::function<void()>& step) {
  // Cleared first, so that the handler below can destroy no device but the one this step creates.
  created_device_ = nullptr;
  try {
    step();
  } catch (const std::exception& e) {
    if (show_error) MessageDlg(e.what(), mtError, mbOK);
    DebugError(e.what());
    // A device half made is not left behind.
    if (created_device_) system_->DeviceManager().DestroyDevice(*created_device_);
    // WaitDeviceStep follows this pointer, so it must not outlast the device just destroyed.
    if (opening_device_ == created_device_) opening_device_ = nullptr;
    // Otherwise the next login would try the same start file again.
    start_config_file_.clear();
    state_ = stReady;
  }
  created_device_ = nullptr;
}

TDevice& TMainForm::CreateDevice(const std::string& profile) {
  // Recorded at once, so that RunOpenStep can remove the device if a later line of the step
  // throws.
  created_device_ = &system_->DeviceManager().CreateDevice(device_name_, profile);
  return *created_device_;
}

void TMainForm::OpenDevice(TDevice& device, TState wait_state) {
  device.CreateServices();
  // The device and the wait state are set before the services start, because DeviceStarted ignores
  // a device that is not opening_device_ and the woken task goes by the state.
  opening_device_ = &device;
  state_ = wait_state;
  device.StartupServices([this](TDevice& started) { DeviceStarted(started); });
}

void TMainForm::OpenDeviceStep() {
  TDeviceLoginDialog& dialog = *ProgramForms.DeviceLoginDialog;
  dialog.EnableChoices(true);
  // With a start file the dialog has not been shown by RequestLogin, so it is shown here, preset
  // to offline and to that file with the choices locked. Cancelling drops the file as well.
  if (!start_config_file_.empty()) {
    device_name_ = NextDeviceName();
    dialog.DeviceName = device_name_;
    dialog.EnableChoices(false);
    dialog.OfflineRadio->SetChecked(true);
    dialog.OfflineEdit->SetText(start_config_file_);
    if (dialog.ShowModal() != mrOk) {
      state_ = stReady;
      start_config_file_.clear();
      return;
    }
  }
  // True means that this run is over: the user declined, or the lost drive is being logged out and
  // its callback brings the state back to stOpenDevice.
  if (LogOutLostHolder()) return;
  RunOpenStep(true, [this, &dialog] {
    if (dialog.GetInterfaceType() == liOffline) {
      OpenOfflineDevice();
    } else {
      OpenOnlineDevice();
    }
  });
  // Reached after success and failure alike. The return above skips it, since a login that resumes
  // after the logout still needs the password.
  dialog.Password.clear();
}

// Looks for a drive that holds the chosen port though its connection is lost, and offers to log it
// out. False lets the login go on; true stops it for now.
bool TMainForm::LogOutLostHolder() {
  TDeviceLoginDialog& dialog = *ProgramForms.DeviceLoginDialog;
  const TLoginInterface kind = dialog.GetInterfaceType();
  // Offline needs no port, and on CAN OpenOnlineDevice tells the drives apart by node number
  // instead.
  if (kind == liOffline || kind == liCAN) return false;
  TDeviceManager& devices = system_->DeviceManager();
  TDevice* lost = TVeskService::PortHolder(devices, dialog.GetPortName(), dialog.GetIPAddress());
  if (!lost || lost->DeviceType() != dtConnectionLost ||
      (lost->State() != dsStarted && lost->State() != dsError)) {
    return false;  // a drive online refuses the login itself
  }
  const std::string port =
      kind == liEthernet ? IPToStr(dialog.GetIPAddress()) : dialog.GetPortName();
  const std::string name = lost->ModelItem().Caption();
  if (MessageDlg(Format("Port %s is held by the drive \"%s\", whose connection is lost.\rLog out "
                        "the lost drive \"%s\" now?",
                        port, name, name),
                 mtConfirmation, mbYesNo) != mrYes) {
    dialog.Password.clear();
    state_ = stReady;
    return true;
  }
  // Set before LogOut, as its callback overwrites the state with stOpenDevice and wakes the task.
  // The dialog's values are left as they are, so the second run needs no new input.
  state_ = stLogOutLostDevice;
  devices.LogOut(*lost, [this] {
    state_ = stOpenDevice;
    main_signal_->SetSignal(true);
  });
  return true;
}

void TMainForm::OpenOnlineDevice() {
  const TDeviceLoginDialog& dialog = *ProgramForms.DeviceLoginDialog;
  TDeviceManager& devices = system_->DeviceManager();
  // Several drives can share the port name "CAN", so a double login is recognised by the node
  // number. It ends with a warning and stReady rather than a throw, before a device is created.
  if (dialog.GetInterfaceType() == liCAN) {
    for (int32_t i = 0; i < devices.GetDeviceCount(); ++i) {
      const TDevice& open = devices.GetDeviceAtIndex(i);
      if (open.GetDeviceVar("PortName") == "CAN" && open.NodeNumber == dialog.GetDevMACID()) {
        MessageDlg(Format("You are already logged in a device with CAN ID = %d!",
                          dialog.GetDevMACID()),
                   mtWarning, mbOK);
        state_ = stReady;
        return;
      }
    }
  }
  TDevice& device = CreateDevice(request_mode_ == "Zeb" ? "ZebOnline" : "TavrioOnline");
  device.SetDeviceVar("PortName", dialog.GetPortName());
  device.SetDeviceVar("UserName", UpperCase(dialog.LoginID()));
  device.SetDeviceVar("Password", dialog.Password);
  // The cast relies on both enumerations using the same numbers for the same link.
  device.InterfaceType = static_cast<TInterfaceType>(dialog.GetInterfaceType());
  device.NodeNumber = dialog.GetDevMACID();
  device.IPAddress = dialog.GetIPAddress();
  devices.UpdateDeviceCaption(device);  // the tree names the link and the user
  OpenDevice(device);
  ShowWaitWindow();
}

void TMainForm::OpenOfflineDevice() {
  const TDeviceLoginDialog& dialog = *ProgramForms.DeviceLoginDialog;
  TDevice& device = CreateDevice(request_mode_ == "Zeb" ? "ZebOffline" : "TavrioOffline");
  // The start file takes precedence over the dialog's field.
  const std::string file =
      start_config_file_.empty() ? dialog.OfflineEdit->Text() : start_config_file_;
  if (!FileExists(file)) {
    throw Exception(FormattedInfoSysText("Login_File_Not_Found", {file}));
  }
  const std::string user_name = UpperCase(dialog.LoginID());
  device.SetDeviceVar("ConfigFile", file);
  device.SetDeviceVar("UserName", user_name);
  device.SetDeviceVar("Password", dialog.Password);
  // Throws if the file or the password is refused. It comes before OpenDevice, so no services have
  // been created by then, and RunOpenStep removes the device and shows the message.
  CheckOfflineFile(file, user_name, dialog.Password);
  system_->DeviceManager().UpdateDeviceCaption(device);
  start_config_file_.clear();
  OpenDevice(device);
  ShowWaitWindow();
}

// Returns if the login may go on and throws the text for the user if not. user_name must be in
// upper case, as the comparisons below are exact and the caller converts it.
void TMainForm::CheckOfflineFile(const std::string& file, const std::string& user_name,
                                 const std::string& password) const {
  const TRef<TSLDictionary> root = ReadConfigurationFile(file);
  const auto& info = As<TSLDictionary>(root->GetObjWithName("Info"));
  const auto stored = [&info](const char* key) {
    return info.Exists(key) ? info.GetString(key) : std::string();
  };
  const std::string release = stored("FirmwareRelease");
  const int64_t version = info.GetInteger("Version");
  // Version 3 alone passes these three checks. A 2 is refused as old, a 4 without a release as
  // unknown, and a 4 with one by a message naming that release, which is why the empty release is
  // tested first.
  if (version < 3) {
    throw Exception("Login aborted!\r Old configuration format version! This configuration cannot "
                    "be opened!");
  }
  if (version > 3 && release.empty()) {
    throw Exception("Login aborted!\r Unknown configuration format version! This configuration "
                    "cannot be opened!");
  }
  if (version > 3) {
    throw Exception("Login aborted!\rThis configuration was set up with the software version: " +
                    release + " and cannot be opened.\rPlease update " +
                    GetProductInfo("ProgramName") + " available from " +
                    GetCompanyInfo("HomePage") + ".");
  }
  bool accepted = false;
  // The developer password is checked against the program's registry, those of USER and SERVICE
  // against the file's own Info section. GUEST needs none, and another name is refused with its
  // own message.
  if (user_name == "DEVELOPER") {
    accepted = IsDeveloperPassword(program_registry_, password);
  } else if (user_name == "GUEST") {
    accepted = true;
  } else if (user_name == "USER") {
    accepted = SecretsEqual(password, stored("L1PW"));
  } else if (user_name == "SERVICE") {
    accepted = SecretsEqual(password, stored("L2PW"));
  } else {
    throw Exception("Unknown login ID!");
  }
  if (!accepted) throw Exception("Wrong password!");
}

void TMainForm::OpenDeviceOfflineStep() {
  RunOpenStep(false, [this] {
    OpenDialog->SetFileName("");
    // CreateDeviceOfflineStep uses the same dialog with a folder and filter of its own, so the
    // settings are made anew here.
    OpenDialog->InitialDir = "";
    OpenDialog->Filter = "Configuration file (*.tvk)|*.tvk";
    OpenDialog->DefaultExt = "tvk";
    if (!OpenDialog->Execute()) {
      state_ = stReady;
      return;
    }
    TDevice& device = CreateDevice("TavrioOffline");
    device.SetDeviceVar("UserName", "USER");
    // RequestLogin gave the dialog the same name as device_name_, under which the device is
    // created.
    device.ModelItem().SetCaption(ProgramForms.DeviceLoginDialog->DeviceName + " offline");
    device.SetDeviceVar("ConfigFile", OpenDialog->FileName());
    OpenDevice(device);
    ShowWaitWindow();
  });
}

void TMainForm::AutoOpenDeviceStep() {
  RunOpenStep(false, [this] {
    device_name_ = "Box1";
    TDevice& device = CreateDevice(auto_login_->GetString("Profile"));
    if (auto_login_->Exists("ComPort")) {
      device.SetDeviceVar("PortName", auto_login_->GetString("ComPort"));
    }
    device.SetDeviceVar("UserName", "USER");
    // Read back from the device, so the caption follows the port it holds even when the settings
    // name none.
    const std::string port = device.GetDeviceVar("PortName");
    device.ModelItem().SetCaption(port.empty() ? "Box1 offline" : "Box1 on " + port);
    OpenDevice(device);
  });
}

void TMainForm::OpenDeviceWithParStep() {
  RunOpenStep(false, [this] {
    TDevice& device = CreateDevice(request_mode_);
    device.SetDeviceVar("PortName", request_port_);
    device.SetDeviceVar("UserName", "USER");
    OpenDevice(device);
  });
}

// Looks once at the device being opened and acts on its state. next_login, if given, runs after a
// successful start alone, so an error does not lead on to the next drive.
void TMainForm::WaitDeviceStep(TKxTask& task, const std::function<void()>& next_login) {
  TDevice* device = opening_device_;
  // Nothing is being opened any more, for instance after DeviceFailed has destroyed the device.
  if (!device) {
    state_ = stReady;
    return;
  }
  try {
    switch (device->State()) {
      case dsStarted:
        // FinishDevice sets stReady, so next_login has to come after it for a state it chooses to
        // last.
        FinishDevice(*device);
        if (next_login) next_login();
        break;
      case dsError:
        FailDevice(*device);
        break;
      default:
        // Neither started nor failed yet: the task waits without limit, and DeviceStarted sets the
        // signal that wakes it.
        Wait(task, KxInfinite);
        break;
    }
  } catch (const std::exception& e) {
    DebugError(e.what());
    state_ = stReady;
  }
}

void TMainForm::ShowWaitWindow() {
  // Posted, because ShowModal returns only when the window closes and would hold up the step that
  // asked for it.
  RequireApplication().Post([this] { WMWaitLogin(); });
}

void TMainForm::WMWaitLogin() {
  // The modal window handles messages while it is open, so a second posted request can arrive
  // meanwhile and is dropped here.
  if (wait_window_shown_) return;
  wait_window_shown_ = true;
  TLoginInfoForm& info = *ProgramForms.LoginInfoForm;
  info.Memo1->Lines().Clear();
  // Stays disabled until FinishDevice or FailDevice ends the login.
  info.CloseBtn->SetEnabled(false);
  info.AddLine(InfoSysText("WaitLogin"));
  info.AddLine(" ");
  info.ShowModal();
  wait_window_shown_ = false;
}

void TMainForm::DeviceStarted(TDevice& device) {
  if (&device == opening_device_) main_signal_->SetSignal(true);
}

void TMainForm::DeviceFailed(TDevice& device) {
  // Called once the services are shut down, which is when the device can be destroyed. A device
  // other than the one being opened is left alone.
  if (&device != opening_device_) return;
  system_->DeviceManager().DestroyDevice(device);
  opening_device_ = nullptr;
  state_ = stReady;
  main_signal_->SetSignal(true);
}

// The device joins the project tree; an offline device loads its configuration file, or takes
// the wizard's choice when it was created.
void TMainForm::FinishDevice(TDevice& device) {
  TDeviceManager& devices = system_->DeviceManager();
  // Both updates stay open until the device has joined the tree, and are closed below in the same
  // order.
  devices.Model().BeginUpdate();
  devices.Provider().BeginUpdate();
  const std::string config_file = device.GetDeviceVar("ConfigFile");
  if (device.DeviceType() == dtOffline && config_file == TModuleService::kCreateOffline) {
    FillCreatedOfflineInfo(device);
  } else if (device.DeviceType() == dtOffline && device.HasService("ModuleService")) {
    TConfigurationTransfer& transfer =
        dynamic_cast<TModuleService&>(device.GetService("ModuleService")).Configuration();
    transfer.ConfigFileName = config_file;
    transfer.StartImport();
  }
  state_ = stReady;
  devices.Model().Root().AddChild(device.ModelItem());
  devices.Changed = true;
  opening_device_ = nullptr;
  devices.Model().EndUpdate();
  devices.Provider().EndOfUpdate();
  TLoginInfoForm& info = *ProgramForms.LoginInfoForm;
  info.AddLine(" ");
  info.AddLine("Login process successfull completed!");
  info.CloseBtn->SetEnabled(true);
  // Ends the ShowModal in WMWaitLogin. After an error FailDevice leaves the window open instead,
  // so that the message can be read.
  info.Close();
  TPropertyInspector* inspector = ProgramForms.PropertyInspector;
  if (inspector && !inspector->Visible() && !IsZebEdition() &&
      ProgramForms.DeviceLoginDialog->GetShowObjectInspector()) {
    inspector->Show();
  }
  if (zeb_window_) zeb_window_->AttachDevice(device);
  if (ZebAppForm) ZebAppForm->UpdateDevice();
}

void TMainForm::FailDevice(TDevice& device) {
  // The device outlives this call: DeviceFailed destroys it when the shutdown is done, and
  // opening_device_ keeps pointing to it until then because DeviceFailed checks it.
  device.ShutDownServices([this](TDevice& failed) { DeviceFailed(failed); });
  TLoginInfoForm& info = *ProgramForms.LoginInfoForm;
  info.AddLine(" ");
  info.AddLine("An error has occurred during the login process!");
  info.CloseBtn->SetEnabled(true);
  state_ = stReady;
}

void TMainForm::SaveLoginValues() {
  const TDeviceLoginDialog& dialog = *ProgramForms.DeviceLoginDialog;
  // Values that were not loaded would overwrite the saved ones, so nothing is written in that
  // case.
  if (!dialog.SettingsLoaded()) return;
  TLoginValues values = dialog.Values();
  // The adapter form adds its part to the dialog's values, so both are saved in one go.
  ProgramForms.AdapterForm->GetValues(values);
  view_settings_.SaveLoginValues(folders_, values);
}

}  // namespace tav
