/*
 * Builds the program around its main form, runs the start-up steps and takes everything down
 * again. FormCreate makes the runtime, storage, scheduler and device side in the order they need
 * each other, then queues the steps that open windows and run scripts. The main task is a state
 * machine: MainTaskWork runs the step for state_, and other code moves it on by changing state_
 * and setting main_signal_. Open windows are kept in window_list_ and finished start scripts are
 * counted; ReadyStep reads these to decide when the devices are closed and the form with them.
 */
#include "app/forms/main_form.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/forms/language_sel_form.h"
#include "app/forms/main_form_edition_shell.h"
#include "app/forms/program_forms.h"
#include "app/forms/scan/scan_form.h"
#include "app/forms/tree_app_form.h"
#include "comm/client/vesk_link_requests.h"
#include "comm/client/vesk_server_domain.h"
#include "comm/eth/eth_scan_socket.h"
#include "comm/forms/can_manager_view_form.h"
#include "comm/forms/comm_test_form.h"
#include "comm/serial/comm_port_manager.h"
#include "comm/server/vesk_server.h"
#include "data/display/display_modes.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/language/program_languages.h"
#include "device/logs/log_window_manager.h"
#include "device/model/program_images.h"
#include "device/properties/property_window.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "runtime/exception.h"
#include "runtime/forms/debug_window.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/objects/object_registry_manager.h"
#include "runtime/objects/ref_obj_manager.h"
#include "runtime/remote/kx_remote_node.h"
#include "runtime/remote/kx_remote_server.h"
#include "runtime/tasks/auto_release_task.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "runtime/tasks/task_queue.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/remote_server_settings.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "script/tasks/script_task_factory.h"
#include "script/tasks/script_task_interface.h"
#include "script/tasks/script_task_manager.h"
#include "script/tasks/start_script_file.h"
#include "scripting/forms/test_window.h"
#include "scripting/debugger/script_debugger.h"
#include "scripting/forms/scr_ta_man_form.h"
#include "scripting/register_script_classes.h"
#include "scripting/sl_load_class_procedure.h"
#include "tools/export/parameter_tree_print.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/keys.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

TMainForm* MainForm = nullptr;

namespace {

// The same channel is given its writer and enabled in CreateRuntimeObjects.
constexpr int kMainDebugChannel = 2;

// The folder of a program path, with its trailing "\".
std::string FolderOf(const std::string& path) {
  // Without a "\" find_last_of gives npos, and npos + 1 is 0, so the result is an empty folder.
  return path.substr(0, path.find_last_of('\\') + 1);
}

// The file name with the extension replaced (or added).
std::string WithExtension(const std::string& path, const std::string& extension) {
  const size_t name = path.find_last_of('\\') + 1;
  // A dot counts only within the file name: for "X:\v1.2\tool" and ".sct" the dot at 5 lies before
  // the name at 8, so the extension is added and gives "X:\v1.2\tool.sct". "X:\v1.2\tool.exe"
  // gives the same result by replacement.
  const size_t dot = path.find_last_of('.');
  return (dot != std::string::npos && dot >= name ? path.substr(0, dot) : path) + extension;
}

}  // namespace

// Makes only the dialogs, the images and the edition shell. The options, the device side, the main
// task and its signal come with FormCreate, which has to run before methods that use them.
TMainForm::TMainForm(TComponent* owner, TProgramStart start)
    : TForm(owner), start_(std::move(start)) {
  SetName("MainForm");
  SetCaption("Revuzaviz");
  ImageList = new TImageList(this);
  AddProgramImages(*ImageList);
  OpenDialog = new TOpenDialog(this);
  OpenDialog->Filter = "H86 File (*.h86)|*.h86|all files|*.*";
  SaveDialog = new TSaveDialog(this);
  PrintDialog = new TPrintDialog(this);
  OnClose = [this](TComponent& sender, TCloseAction& action) { FormClose(sender, action); };
  MainForm = this;
  edition_shell_ = std::make_unique<TMainFormEditionShell>(*this);
  EditionShell = edition_shell_.get();
}

// The order matters throughout: clients and windows go before the services they use, tasks before
// the scheduler they run on. A global pointer is cleared only while it still points to this form's
// own object, so that another instance's entry survives.
TMainForm::~TMainForm() {
  if (EditionShell == edition_shell_.get()) EditionShell = nullptr;
  VeskServerDomain = 0;
  VeskServerLink = nullptr;
  // Its OnUpdate reaches ZebAppForm and the device manager, so it is cut off before either goes.
  zeb_devices_client_.Disconnect();
  ZebAppForm = nullptr;
  DestroyComponents();  // the windows and forms, while what they use is there
  parameter_tree_print_.reset();  // its client leaves the provider it waits at
  if (LogWindowManager == log_window_manager_.get()) LogWindowManager = nullptr;
  log_window_manager_.reset();  // with the log windows still open
  ProgramForms = {};
  // Objects released since the last interval, ended script tasks among them, go while what
  // they reach is still there.
  RefObjManager.ReleasePool();
  if (script_task_manager_) {
    // Script tasks still running, which would have freed themselves at their end.
    for (int32_t i = script_task_manager_->GetCount() - 1; i >= 0; --i) {
      TScriptTaskInterface* task = script_task_manager_->GetTask(i);
      if (task->GetAutoFree()) delete task;
    }
  }
  // The tasks and the task queue were made for the main scheduler, so they end while it still
  // exists.
  auto_release_task_.reset();
  main_task_.reset();
  link_watch_.reset();
  remote_server_.reset();
  remote_node_.reset();
  link_requests_.reset();
  system_.reset();  // its threads end here, before the objects they might reach go
  task_queue_.reset();
  // The rest goes in the reverse order of its making, as the members end.
  if (MainScheduler == main_scheduler_.get()) MainScheduler = nullptr;
  if (CommPortManager == comm_port_manager_.get()) CommPortManager = nullptr;
  if (VendorData == &vendor_data_) VendorData = nullptr;
  if (ScriptTaskManager == script_task_manager_.get()) ScriptTaskManager = nullptr;
  if (ScriptDebuggerFactory == script_debugger_maker_.get()) ScriptDebuggerFactory = nullptr;
  if (StorageManager == storage_manager_.get()) StorageManager = nullptr;
  if (DebugManager == debug_manager_.get()) DebugManager = nullptr;
  if (ObjectRegistry == object_registry_.get()) ObjectRegistry = nullptr;
  if (MainForm == this) MainForm = nullptr;
}

// Each block relies on earlier ones: the object registry must exist before the scheduler is
// registered, the vendor data before the data folder is named, and the scheduler before the queue
// and the tasks. Moving a block up can make it use a null pointer or an empty path.
void TMainForm::FormCreate() {
  CreateRuntimeObjects();

  CreateStorageManager(FolderOf(start_.ProgramFile));
  // CreateStorageManager leaves its object in the global StorageManager; this member takes over
  // the ownership. The main scheduler is taken over the same way further down.
  storage_manager_.reset(StorageManager);
  folders_.ProgramDir = storage_manager_->ProgramFolder();
  storage_manager_->AddSystemProcedure(
      "loadclass", MakeRef<TSLLoadClassProcedure>(*storage_manager_).Get());
  storage_manager_->SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
  // Their objects reach the device side once it is built.
  RegisterScriptClasses(*storage_manager_, [this]() -> TScriptSystem* { return system_.get(); });

  script_debugger_maker_ = std::make_unique<TScriptDebuggerMaker>(StoredScriptText, *this);
  ScriptDebuggerFactory = script_debugger_maker_.get();

  script_task_manager_ = std::make_unique<TScriptTaskManager>();
  ScriptTaskManager = script_task_manager_.get();
  ScriptTaskManager->AddChangeHandler(this, [this](TScriptTaskManager&) { ScriptTasksChanged(); });
  ScriptTaskManager->OnWorkFailed = [this](const std::string& failure) {
    StartScriptFailed(failure);
  };

  options_ = std::make_unique<TCommandLineOptions>(start_.Parameters);
  // Bad parameters are shown one by one, but the start goes on.
  for (const std::string& error : options_->Errors()) ShowMessage(error);
  start_config_file_ = options_->Value("TVK");
  comm_port_manager_ = std::make_unique<TCommPortManager>();
  CommPortManager = comm_port_manager_.get();
  // Taken now because RunCommandLineScript later changes the current folder of the whole process.
  folders_.StartDir = CurrentFolder();

  const std::string settings_file =
      options_->Has("INIFile") ? options_->Value("INIFile") : "TavCmdr.ini";
  program_registry_.Load("archive://Archives\\Config\\" + settings_file);
  // Both pointers lead into program_registry_ and are set after its Load. The edition, the icon
  // and the languages are read through view_info_, the automatic login through auto_login_.
  view_info_ = &program_registry_.GetDirKey("ViewInfo");
  auto_login_ = &program_registry_.GetDirKey("AUTOLOGIN");

  vendor_data_.Load("archive://Archives\\Config\\VendorInfo.stx");
  VendorData = &vendor_data_;

  // The folder is named by the vendor's program label, so VendorInfo.stx has to be loaded first.
  folders_.AppDataDir = CreateAppDataFolders(vendor_data_.ProgramLabel());
  RequireApplication().SetDataFolder(folders_.AppDataDir);
  folders_.DefaultConfigurationDir = folders_.AppDataDir + "Configurations\\TVK\\";
  folders_.ConfigurationDir = folders_.DefaultConfigurationDir;

  view_settings_.Load(folders_);

  KxCreateMainScheduler(RequireApplication());
  main_scheduler_.reset(MainScheduler);
  ObjectRegistry->RegisterObject(MainScheduler, "MainScheduler", "KxScheduler", 1, 0);
  // One set for the process: a second run in one process (the tests) finds them.
  if (!BufferSegmentPool) KxCreateBufferSegmentPool();
  if (!MessagePool) KxCreateMessagePool();
  if (!MessageDispatcher) KxCreateMessageDispatcher();

  CreateMenuLists();
  task_queue_ = std::make_unique<TTaskQueue>(*MainScheduler);

  system_ = std::make_unique<TSystemComponents>();
  system_->Register(*options_, program_registry_, view_settings_, folders_, ImageList);

  FillLanguageMenu();
  view_settings_.ReadViewValues(folders_);

  // The signal comes before the task, since the task's steps wait on it.
  main_signal_ = std::make_unique<TKxSignal>();
  main_task_ = std::make_unique<TKxTask>("MainTask");
  main_task_->OnExecute = [this](TKxTask& task) { MainTaskWork(task); };
  main_task_->Start();
  auto_release_task_ = std::make_unique<TAutoReleaseTask>(*MainScheduler);
  auto_release_task_->Start();

  // Last, as the queued steps use the menu lists, the options and the device side made above.
  QueueStartupSteps();
}

// Comes first in FormCreate, because later parts register objects and write debug output.
void TMainForm::CreateRuntimeObjects() {
  object_registry_ = std::make_unique<TObjectRegistryManager>();
  ObjectRegistry = object_registry_.get();
  debug_manager_ = std::make_unique<TDebugManager>();
  DebugManager = debug_manager_.get();
  ObjectRegistry->RegisterObject(DebugManager, "DebugManager", "DebugManager", 1, 0);
  DebugManager->AddChannelClient(kMainDebugChannel,
                                 [this](const TDebugWriter& writer) { SetDebugWriter(writer); });
  DebugManager->EnableChannel(kMainDebugChannel);
  log_window_manager_ = std::make_unique<TLogWindowManager>();
  LogWindowManager = log_window_manager_.get();
  // Log windows join window_list_ like the tree windows, so an open log window also keeps a
  // program with windows running.
  LogWindowManager->OnOpen = [this](TLogWindow& window) { AddWindow(window); };
  LogWindowManager->OnClose = [this](TLogWindow& window) { RemoveWindow(window); };
}

void TMainForm::CreateMenuLists() {
  WindowMenuList = new TMenuList(this);
  WindowMenuList->Sorted = true;
  WindowMenuList->SetNumbered(true);
  WindowMenuList->OnClick = [](TMenuListItem& item) {
    static_cast<TForm*>(item.Object())->BringToFront();
  };
  ToolsMenuList = new TMenuList(this);
  // With Ctrl held any entry shows the test window.
  ToolsMenuList->OnClick = [this](TMenuListItem& item) {
    const bool ctrl = (RequireApplication().Desktop().HeldKeys() & ssCtrl) != 0;
    // The Zeb window needs more than being brought to front: ShowZebAppForm also binds it to the
    // first device.
    if (!ctrl && item.Object() && item.Object() == ProgramForms.ZebAppForm) {
      ShowZebAppForm();
      return;
    }
    TForm* form = ctrl ? ProgramForms.TestWindow : static_cast<TForm*>(item.Object());
    form->BringToFront();
  };
  LanguageMenuList = new TMenuList(this);
  LanguageMenuList->OnClick = [this](TMenuListItem& item) {
    std::string language = item.Caption();
    // The caption can carry the "&" of a menu shortcut, which is no part of the language's name:
    // "E&nglish" becomes "English".
    std::erase(language, '&');
    SetInfoSysLanguage(language);
  };
}

void TMainForm::FillLanguageMenu() {
  for (const std::string& language : GetInfoSystemLanguages()) {
    LanguageMenuList->Add(language, nullptr);
  }
}

void TMainForm::QueueStep(int32_t value, std::function<void(int32_t)> callback) {
  task_queue_->Add(value, std::move(callback));
}

// The steps are queued in the order they should happen: the tools menu, the window, the start
// script, then the command line's script. With NoForm, or without a view name in the settings, no
// window step is queued.
void TMainForm::QueueStartupSteps() {
  QueueStep(0, [this](int32_t) { AddToolMenuEntries(); });
  if (!options_->Has("NoForm") && view_info_->Exists("Name")) {
    // The edition's window ("Zeb") comes with the edition.
    if (!IsZebEdition()) QueueStep(0, [this](int32_t) { OpenTreeWindow(); });
    if (IsZebEdition()) QueueStep(0, [this](int32_t) { OpenZebWindow(); });
  }
  if (!options_->Has("NoAuto")) QueueStep(0, [this](int32_t) { RunStartScript(); });
  QueueStep(0, [this](int32_t) { RunCommandLineScript(); });
}

void TMainForm::AddToolMenuEntries() {
  ToolsMenuList->Add("&TavRS Test Tool", ProgramForms.CommTestForm);
  ToolsMenuList->Add("&CANVesk Manager", ProgramForms.CanManagerViewForm);
  ToolsMenuList->Add("&RSVesk Debug Window", ProgramForms.DebugWindow);
  ToolsMenuList->Add("&Script Task Manager", ProgramForms.ScrTaManForm);
  if (IsZebEdition() && ProgramForms.ZebAppForm) {
    ToolsMenuList->Add("Zeb Configurator", ProgramForms.ZebAppForm);
  }
}

void TMainForm::ShowZebAppForm() {
  ZebAppForm = ProgramForms.ZebAppForm;
  TDeviceManager& devices = system_->DeviceManager();
  // Connected once; showing the window again reuses the connection. The handler compares the
  // window's device with the one at index 0, or with null when no device is left, and updates only
  // on a difference.
  if (!zeb_devices_client_.IsConnected()) {
    // A device opened, started or closed moves the binding; a caption's change leaves it.
    zeb_devices_client_.OnUpdate = [this, &devices](TServiceClient&) {
      TDevice* first = devices.GetDeviceCount() > 0 ? &devices.GetDeviceAtIndex(0) : nullptr;
      if (ZebAppForm && ZebAppForm->Device() != first) ZebAppForm->UpdateDevice();
    };
    zeb_devices_client_.Connect(devices.Provider());
  }
  // Shown first, so that a drive it cannot show is refused above it.
  ZebAppForm->Show();
  ZebAppForm->UpdateDevice();
}

// The caption is copied into the list as it is now, so callers set it before they add the window.
void TMainForm::AddWindow(TForm& form) {
  window_list_.emplace_back(form.Caption(), &form);
  WindowMenuList->Add(form.Caption(), &form);
}

// Finds the entry by the form's address, as captions may repeat. The signal lets ReadyStep look
// again whether window_list_ is empty; a form that was not listed wakes nobody.
void TMainForm::RemoveWindow(TForm& form) {
  const auto listed = std::find_if(window_list_.begin(), window_list_.end(),
                                   [&form](const auto& entry) { return entry.second == &form; });
  if (listed != window_list_.end()) {
    window_list_.erase(listed);
    main_signal_->SetSignal(true);
  }
  WindowMenuList->RemoveObject(&form);
}

// Keeps the count that MainWindowOpened tests. Once it is back at 0, the next window opened counts
// as the first again.
void TMainForm::WindowClosed(TTreeAppForm& window) {
  RemoveWindow(window);
  --main_window_count_;
}

// Made at the first request and kept. It needs the device manager, so it cannot be asked for
// before FormCreate has made system_; the destructor drops it before system_ for the same reason.
TParameterTreePrint& TMainForm::ParameterTreePrint() {
  if (!parameter_tree_print_) {
    parameter_tree_print_ = std::make_unique<TParameterTreePrint>(system_->DeviceManager());
  }
  return *parameter_tree_print_;
}

// All tree windows share this form's three lists: a window asks for one at a menu item of its own,
// with attach telling whether to attach or detach it.
void TMainForm::HandMenuLists(TTreeAppForm& window) {
  window.WindowListRequest = [this](TMenuItem& anchor, bool attach) {
    WindowMenuList->MenuListRequest(anchor, attach);
  };
  window.ToolsListRequest = [this](TMenuItem& anchor, bool attach) {
    ToolsMenuList->MenuListRequest(anchor, attach);
  };
  window.LanguageListRequest = [this](TMenuItem& anchor, bool attach) {
    LanguageMenuList->MenuListRequest(anchor, attach);
  };
}

// The window is owned by this form, so DestroyComponents ends it if it is still open. The caption
// must be set before AddWindow, which copies it, and MainWindowOpened may ask for a language
// before the window is shown.
TTreeAppForm& TMainForm::OpenTreeWindow() {
  auto* window = new TTreeAppForm(this, system_->DeviceManager());
  window->CreateModItem(system_->ModelManager());
  window->SetCaption(GetProductInfo("ProgramName") + " - " + GetProductInfo("ProgramVersion"));
  AddWindow(*window);
  window->OnCloseCallback = [this](TTreeAppForm& closed) { WindowClosed(closed); };
  HandMenuLists(*window);
  UseIconFile();
  MainWindowOpened();
  window->Show();
  return *window;
}

// A relative name is the program folder's file, as the settings name the program's other files.
void TMainForm::UseIconFile() const {
  if (!view_info_ || !view_info_->Exists("IconFile")) return;
  const std::string name = view_info_->GetString("IconFile");
  std::filesystem::path file = LinuxPath(name);
  if (file.is_relative()) file = LinuxPath(folders_.ProgramDir + name);
  // With an error_code a missing or unreadable file does not throw; the icon then stays as it was.
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error)) {
    RequireApplication().SetIconFile(file.string());
  }
}

void TMainForm::MainWindowOpened() {
  // Only the step from 0 to 1 goes on; a second window neither opens the configuration file nor
  // asks for the language again.
  if (++main_window_count_ != 1) return;
  if (!start_config_file_.empty()) {
    state_ = stOpenDevice;
    main_signal_->SetSignal(true);
  }
  const std::vector<std::string> languages = GetInfoSystemLanguages();
  // Asks only when the settings offer languages and the current one is not among them: with
  // "English" and "German" offered, "French" brings up the question and "German" does not.
  if (!languages.empty() && std::find(languages.begin(), languages.end(),
                                      ProgramLanguages.InfoSysLanguage) == languages.end()) {
    TLanguageSelForm& question = *ProgramForms.LanguageSelForm;
    question.Languages = languages;
    question.ShowModal();
    SetInfoSysLanguage(languages.at(question.ChosenIndex()));
  }
}

void TMainForm::RunStartScript() {
  // The start script lies beside the program under its name: "tool.exe" looks for "tool.sct". A
  // missing one is no error.
  const std::string script = WithExtension(start_.ProgramFile, ".sct");
  if (FileExists(script)) RunScriptFile(script, false);
  StartScriptRun();
}

void TMainForm::RunCommandLineScript() {
  if (!options_->Has("Script")) return;
  std::error_code error;
  const std::filesystem::path path =
      std::filesystem::absolute(LinuxPath(options_->Value("Script")), error);
  // The script's folder becomes the current one before the run, so relative names in the script
  // start from there. A path that cannot be resolved, a folder that cannot be entered and a
  // missing file all end in the same message.
  if (!error && chdir(path.parent_path().c_str()) == 0 && FileExists(ProgramPath(path.string()))) {
    bool debug = options_->Has("Debug");
    if (debug && options_->Has("NoForm")) {
      // Halted without a window, the run could never end.
      DebugWarning("-Debug needs windows: the script runs without the debugger");
      debug = false;
    }
    RunScriptFile(ProgramPath(path.string()), debug);
  } else {
    // A script the user named and that cannot run is a failure, not a run with nothing to do.
    ShowRunError("The script file '" + options_->Value("Script") + "' was not found.");
  }
  StartScriptRun();
}

// A start script counts as run whether or not there was one to run; the main task hears of it,
// so that a run without windows ends once the last one is done.
void TMainForm::StartScriptRun() {
  ++start_scripts_run_;
  main_signal_->SetSignal(true);
}

void TMainForm::RunScriptFile(const std::string& file_name, bool debug) {
  // Two failures are told apart: an exception here means the script could not be started, while
  // the callback reports one that ran and failed.
  try {
    StartScriptFile(file_name, debug, false, [this](TScriptTaskInterface& task) {
      if (task.Failed()) StartScriptFailed(task.GetErrorText());
    });
  } catch (const std::exception& e) {
    ShowRunError(e.what());
  }
}

// With windows the script log shows the error. Without, nothing shows it: it goes where message
// boxes go, to standard error.
void TMainForm::StartScriptFailed(const std::string& error_text) {
  if (options_->Has("NoForm")) ShowRunError(error_text);
}

void TMainForm::ShowRunError(const std::string& error_text) {
  MessageDlg(error_text, mtError, mbOK);
  // The failure is remembered only for a run without windows.
  if (options_->Has("NoForm")) run_failed_ = true;
}

int TMainForm::GetExpectedScriptCount() const {
  // Must match the queued steps: RunStartScript counts one unless NoAuto is set,
  // RunCommandLineScript one only with Script. Both scripts give 2; NoAuto without Script gives 0,
  // and no script is waited for.
  return (options_->Has("Script") ? 1 : 0) + (options_->Has("NoAuto") ? 0 : 1);
}

// Runs one step for the current state. A step moves on by setting state_, or stays where it is and
// waits for main_signal_; a new state needs a case here, since an unknown one does nothing.
void TMainForm::MainTaskWork(TKxTask& task) {
  switch (state_) {
    case stStart:
      StartStep();
      break;
    case stReady:
      ReadyStep(task);
      break;
    case stServer:
      Wait(task, KxInfinite);
      break;
    case stOpenDevice:
      OpenDeviceStep();
      break;
    case stOpenDeviceOffline:
      OpenDeviceOfflineStep();
      break;
    case stAutoOpenDevice:
      AutoOpenDeviceStep();
      break;
    case stWaitDevice:
      WaitDeviceStep(task);
      break;
    case stOpenDeviceWithPar:
      OpenDeviceWithParStep();
      break;
    case stScanForDevices:
      ScanForDevicesStep(task);
      break;
    case stWaitScanDevice:
      WaitScanDeviceStep(task);
      break;
    case stScanDeviceName:
      ScanDeviceNameStep(task);
      break;
    case stFreePorts:
      FreeScanPorts();
      state_ = stReady;
      break;
    case stScanLogin:
      ScanLoginStep();
      break;
    case stFreePortsBeforeLogin:
      FreePortsBeforeLoginStep(task);
      break;
    case stScanOpenDevice:
      ScanOpenDeviceStep();
      break;
    case stScanWaitDevice:
      WaitDeviceStep(task, [this] { NextScanLogin(stScanOpenDevice, can_found_.Count()); });
      // The step above may change state_, so the test has to come after it: the scan's logins are
      // ended only once the task is back in stReady.
      if (state_ == stReady) EndScanLogins();
      break;
    case stETHScanForDevices:
      ETHScanForDevicesStep();
      break;
    case stSendBroadcast:
      SendBroadcastStep(task);
      break;
    case stWaitETHScanDevice:
      ProgramForms.ScanForm->Close();
      state_ = stETHScanLogin;
      break;
    case stETHScanLogin:
      ETHScanLoginStep();
      break;
    case stBlinking:
      BlinkingStep(task);
      break;
    case stETHScanOpenDevice:
      ETHScanOpenDeviceStep();
      break;
    case stETHScanWaitDevice:
      WaitDeviceStep(task, [this] { NextScanLogin(stETHScanOpenDevice, eth_found_.Count()); });
      if (state_ == stReady) EndScanLogins();
      break;
    case stCreateDeviceOfflineOldRel:
      CreateDeviceOfflineStep(true);
      break;
    case stCreateDeviceOffline:
      CreateDeviceOfflineStep(false);
      break;
    case stLogOutLostDevice:
      Wait(task, KxInfinite);
      break;
    default:
      break;
  }
}

// Chooses the first lasting state from the start mode. A server goes to stServer and just waits
// there; the other modes load the login settings first, and only smNormal can go on to open a
// device by itself.
void TMainForm::StartStep() {
  switch (system_->StartMode()) {
    case smClient:
      DebugInfo("Started as CLIENT");
      ConnectToServer();
      LoadLoginSettings();
      state_ = stReady;
      break;
    case smServer:
      // The debug window is where the user sees the server serve: it shows over the server's own
      // window, and over the program's windows, which open after this step.
      SetCaption("Server");
      Show();
      ProgramForms.DebugWindow->Show();
      QueueStep(0, [](int32_t) { ProgramForms.DebugWindow->BringToFront(); });
      DebugNotice("Started as SERVER");
      StartRemoteLink([this] {
        remote_server_ =
            system_->VeskServer().NewRemoteServer(ReadRemoteServerSettings(program_registry_));
        remote_server_->Listen("8000", "100");
      });
      state_ = stServer;
      break;
    case smDevelop:
      DebugInfo("Started as DEVELOP");
      LoadLoginSettings();
      state_ = stReady;
      break;
    case smNormal: {
      LoadLoginSettings();
      // A missing "Auto" key counts as false.
      const bool auto_open = auto_login_->Exists("Auto") && auto_login_->GetBoolean("Auto");
      state_ = auto_open ? stAutoOpenDevice : stReady;
      break;
    }
  }
}

void TMainForm::ReadyStep(TKxTask& task) {
  // Without windows the run also waits for what its scripts started (a configuration load) and
  // for the verdict on the client's link, which tell in its status.
  const bool done = options_->Has("NoForm")
                        ? GetExpectedScriptCount() == start_scripts_run_ &&
                              ScriptTaskManager->GetActiveCount() == 0 &&
                              ScriptTaskManager->GetWorkCount() == 0 &&
                              (!link_watch_ || LinkTold())
                        : window_list_.empty();
  // The program ends once its devices are closed; each that goes wakes the task.
  if (done && CloseDevices()) Close();
  Wait(task, KxInfinite);
}

// Starts or finishes the closing of every device and tells whether none is left. A stopped device
// goes at once, a started or failed one after its services have shut down, so several calls may be
// needed.
bool TMainForm::CloseDevices() {
  TDeviceManager& devices = system_->DeviceManager();
  // Runs from the last index to 0 (2, 1, 0 for three devices), because DestroyDevice shortens the
  // list.
  for (int32_t i = devices.GetDeviceCount(); i-- > 0;) {
    TDevice& device = devices.GetDeviceAtIndex(i);
    switch (device.State()) {
      case dsStarted:
      case dsError:
        device.ShutDownServices([this](TDevice& stopped) {
          stopped.Manager().DestroyDevice(stopped);
          main_signal_->SetSignal(true);
        });
        break;
      case dsStopped:
        devices.DestroyDevice(device);
        break;
      default:  // busy with a run that another started: taken once it has ended
        device.OnRunEnded = [this](TDevice&) { main_signal_->SetSignal(true); };
        break;
    }
  }
  return devices.GetDeviceCount() == 0;
}

void TMainForm::Wait(TKxTask& task, int32_t timeout_ms) {
  // Cleared first, so that an old signal does not end the new wait at once. A step therefore
  // checks its conditions before it calls Wait.
  main_signal_->SetSignal(false);
  task.WaitFor(*main_signal_, timeout_ms);
}

void TMainForm::ScriptTasksChanged() {
  // Only ReadyStep looks at the script counts; in other states a change of the scripts would cut
  // short a wait meant for something else.
  if (state_ == stReady) main_signal_->SetSignal(true);
}

bool TMainForm::IsZebEdition() const {
  return view_info_->Exists("Name") && view_info_->GetString("Name") == "Zeb";
}

std::vector<std::string> TMainForm::GetInfoSystemLanguages() const {
  std::vector<std::string> languages;
  // view_info_ is null until FormCreate has loaded the settings. An empty result means an empty
  // language menu and no question at the first window.
  if (!view_info_ || !view_info_->Exists("InfoSystemLanguages")) return languages;
  const auto& array = As<TSLArray>(view_info_->GetObjWithName("InfoSystemLanguages"));
  for (int32_t i = 0; i < array.GetCount(); ++i) languages.push_back(array.GetString(i));
  return languages;
}

// The new language takes effect before it is saved. A failed save is shown, and the open windows
// still change over; the choice is then just not kept by this save.
void TMainForm::SetInfoSysLanguage(const std::string& name) {
  ProgramLanguages.InfoSysLanguage = name;
  try {
    view_settings_.SaveLanguage(folders_);
  } catch (const std::exception& e) {
    RequireApplication().ShowException(e);
  }
  if (ProgramForms.PropertyInspector) ProgramForms.PropertyInspector->UpdateLanguage();
  for (const auto& [caption, form] : window_list_) {
    // window_list_ also holds log windows, which the cast passes over.
    if (auto* window = dynamic_cast<TTreeAppForm*>(form)) window->UpdateMenuLanguage();
  }
  if (zeb_window_) zeb_window_->UpdateLanguage();
}

void TMainForm::SetUPIDDispMode(const std::string& mode) { DisplayModes.UPIDDispMode = mode; }

void TMainForm::SetRawDataDispMode(const std::string& mode) {
  DisplayModes.RawDataDispMode = mode;
}

void TMainForm::SetRelParFilterMode(const std::string& mode) {
  DisplayModes.RelParFilterMode = mode;
}

std::string TMainForm::GetCompanyInfo(const std::string& key) const {
  return vendor_data_.GetCompanyInfo(key);
}

std::string TMainForm::GetProductInfo(const std::string& key) const {
  return vendor_data_.GetProductInfo(key);
}

// Each part of the settings is saved on its own: one that fails is shown and the others are
// still saved.
void TMainForm::FormClose(TComponent&, TCloseAction&) {
  TApplication& application = RequireApplication();
  const std::function<void()> saves[] = {
      [this] { view_settings_.SaveViewValues(folders_); },
      [this] { view_settings_.SaveCANValues(folders_, system_->CANDriver()); },
      [this] { SaveLoginValues(); },
      [this] {
        if (ProgramForms.PropertyInspector) {
          view_settings_.SaveWindowPlace(folders_, kInspectorPlace, *ProgramForms.PropertyInspector);
        }
      },
  };
  for (const auto& save : saves) {
    try {
      save();
    } catch (const std::exception& e) {
      application.ShowException(e);
    }
  }
  eth_socket_.reset();  // its listener ends here
  // Reached even when saves failed, since each exception was caught in the loop.
  application.Terminate();
}

}  // namespace tav
