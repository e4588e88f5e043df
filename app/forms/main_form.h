#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/composition/system_components.h"
#include "app/scan/can_scan_list.h"
#include "app/scan/eth_scan_list.h"
#include "app/settings/command_line_options.h"
#include "app/settings/program_folders.h"
#include "app/settings/view_settings.h"
#include "device/language/vendor_data.h"
#include "device/services/service_client.h"
#include "runtime/debug/debug_manager.h"
#include "script/storage/program_registry.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/form.h"
#include "ui/image_list.h"
#include "ui/menu_list.h"

namespace tav {

class TAutoReleaseTask;
class TCommPortManager;
class TDevice;
class TETHScanSocket;
class TKxRemoteNode;
class TKxRemoteServer;
class TKxScheduler;
class TKxSignal;
class TKxTask;
class TLogWindowManager;
class TObjectRegistryManager;
class TParameterTreePrint;
class TScriptDebuggerMaker;
class TScriptTaskManager;
class TSLArray;
class TSLDictionary;
class TStorageManager;
class TTaskQueue;
class TTreeAppForm;
class TVeskLinkRequests;
class TZebAppForm;

// What a run of the program is given: its program file (whose folder is the program folder)
// and the parameters of its command line.
struct TProgramStart {
  std::string ProgramFile;  // a program path
  std::vector<std::string> Parameters;
};

// The hidden main form: its creation builds the whole system in a fixed order and queues the
// steps that follow once the message loop runs (the tools menu, the first main window, the start
// scripts); it keeps the list of open main windows and the values every window reads, and its
// task "MainTask" ends the program when no main window is left (or, without windows, when the
// start scripts are done). Closing it saves the view settings. GUI thread only.
class TMainFormEditionShell;
class TZebConfiguratorAppForm;

class TMainForm : public TForm {
 public:
  // The states of the main task.
  enum TState : uint8_t {
    stStart = 0,
    stReady = 1,
    stServer = 2,
    stOpenDevice = 3,
    stOpenDeviceOffline = 4,
    stAutoOpenDevice = 5,
    stWaitDevice = 6,
    stOpenDeviceWithPar = 8,
    stScanForDevices = 9,
    stWaitScanDevice = 10,
    stScanDeviceName = 11,
    stFreePorts = 12,
    stScanLogin = 13,
    stFreePortsBeforeLogin = 14,
    stScanOpenDevice = 15,
    stScanWaitDevice = 16,
    stCreateDeviceOfflineOldRel = 17,
    stCreateDeviceOffline = 18,
    stETHScanForDevices = 19,
    stSendBroadcast = 20,
    stWaitETHScanDevice = 21,
    stETHScanLogin = 23,
    stBlinking = 24,
    stETHScanOpenDevice = 26,
    stETHScanWaitDevice = 27,
    stLogOutLostDevice = 28,  // a lost drive that holds the login's port goes first
  };

  // How long the scans wait for the drives, in milliseconds.
  struct TScanTimeouts {
    int32_t Answers = 250;        // for the version answers, and the Ethernet scan's answers
    int32_t NameGap = 10;         // between two name requests
    int32_t Names = 2000;         // for the names, after the last request
    int32_t BeforeLogin = 500;    // between the release of the scan's channels and the logins
  };

  TMainForm(TComponent* owner, TProgramStart start);
  ~TMainForm() override;  // the windows and forms first, then the system in reverse order

  // Builds the system; an error ends it at its step and is raised (what was built is freed
  // with the form).
  void FormCreate();

  TImageList* ImageList;  // the program's pictures, shared by every window
  TOpenDialog* OpenDialog;
  TSaveDialog* SaveDialog;
  TPrintDialog* PrintDialog;
  TMenuList* WindowMenuList;
  TMenuList* ToolsMenuList;
  TMenuList* LanguageMenuList;

  const TProgramFolders& Folders() const { return folders_; }
  // The folder of the configuration file last imported or exported (a program path).
  void SetConfigurationDir(const std::string& folder) { folders_.ConfigurationDir = folder; }
  const TCommandLineOptions& CommandLineOptions() const { return *options_; }
  TProgramRegistry& ProgramRegistry() { return program_registry_; }
  TViewSettings& ViewSettings() { return view_settings_; }
  TSystemComponents& System() { return *system_; }
  uint8_t State() const { return state_; }
  int OpenMainWindowCount() const { return main_window_count_; }
  const std::vector<std::pair<std::string, TForm*>>& WindowList() const { return window_list_; }

  // A deferred call on the task queue, run once the loop is up.
  void QueueStep(int32_t value, std::function<void(int32_t)> callback);
  // A main window opened or closed; log windows count too.
  void AddWindow(TForm& form);
  void RemoveWindow(TForm& form);
  TTreeAppForm& OpenTreeWindow();
  // The edition's main window, opened at start when the settings name the edition; closing it
  // ends the program.
  TZebConfiguratorAppForm& OpenZebWindow();
  TZebConfiguratorAppForm* ZebWindow() const { return zeb_window_; }
  // The device tree window as the edition's service tool: opened on first use, then shown.
  void ShowServiceTool();
  // The entry that the next main window opens with (File > New); empty: the root.
  std::string NewWindowPath;
  // Runs the script file as a script task that frees itself; an error is shown.
  void RunScriptFile(const std::string& file_name, bool debug);
  // The program's exit status once the run has ended: 1 when, in a run without windows, a start
  // script could not be loaded or failed or the client's link could not be made, else 0.
  int ExitStatus() const { return run_failed_ ? 1 : 0; }

  bool IsZebEdition() const;
  // The languages "ViewInfo" offers; none when it offers none.
  std::vector<std::string> GetInfoSystemLanguages() const;
  void SetInfoSysLanguage(const std::string& name);
  void SetUPIDDispMode(const std::string& mode);
  void SetRawDataDispMode(const std::string& mode);
  void SetRelParFilterMode(const std::string& mode);
  // The vendor's texts (TVendorData).
  std::string GetCompanyInfo(const std::string& key) const;
  std::string GetProductInfo(const std::string& key) const;
  int32_t GetContactCount() const { return vendor_data_.GetContactCount(); }
  const TSLArray* GetContact(int32_t index) const { return vendor_data_.GetContact(index); }
  int64_t GetCompanyID() const { return vendor_data_.GetCompanyID(); }
  int GetExpectedScriptCount() const;

  // Requests to open a device, taken only while the main task is ready. Mode "TavrioOnline" or
  // "Zeb" asks with the login dialog, "TavrioOffline" for a configuration file,
  // "TavrioCreateOffline" creates a configuration from the firmware script of the program
  // folder's "Firmware" ("TavrioCreateOfflineOldRel" from one the user chooses); another word
  // only wakes the task.
  void RequestLogin(TComponent* caller, const std::string& mode);
  // Opens a device of the profile on the port, without asking.
  void RequestLoginOnPort(TComponent* caller, const std::string& profile,
                          const std::string& port);
  // The CAN and Ethernet scans, taken only while the main task is ready.
  void RequestCANScan();
  void RequestETHScan();
  TScanTimeouts& ScanTimeouts() { return scan_timeouts_; }
  bool IsReady() const { return state_ == stReady; }
  const std::string& DeviceName() const { return device_name_; }
  TDevice* OpeningDevice() const { return opening_device_; }
  // The one printout and export of parameter trees, made on first use.
  TParameterTreePrint& ParameterTreePrint();
  // The edition's table window once its tools entry showed it: it follows every device open
  // and close from then on.
  TZebAppForm* ZebAppForm = nullptr;
  // Shows the edition's table window and binds it to the first open device.
  void ShowZebAppForm();

 private:
  void SetDebugWriter(const TDebugWriter& writer) { debug_writer_ = writer; }
  void CreateRuntimeObjects();
  void CreateMenuLists();
  void FillLanguageMenu();
  void QueueStartupSteps();
  void AddToolMenuEntries();
  void RunStartScript();
  void RunCommandLineScript();
  void StartScriptRun();
  void StartScriptFailed(const std::string& error_text);
  // Shows the error; without windows the run then ends with a status that tells of it.
  void ShowRunError(const std::string& error_text);
  void MainTaskWork(TKxTask& task);
  void StartStep();
  // The server's listening; a failure is logged and the program goes on without.
  void StartRemoteLink(const std::function<void()>& start);
  // The client's link to the server, watched until it ends; a link that cannot be made is shown,
  // and so is the end of one made.
  void ConnectToServer();
  void LinkWatchStep(TKxTask& task);
  // The end of the connect has been told, and so has the end of the link once it came.
  bool LinkTold() const;
  // Ends the program when no main window is left (or, without windows, when the start scripts are
  // done), once its devices are closed.
  void ReadyStep(TKxTask& task);
  // Shuts down every open device, services in reverse start order, so that no drive stays logged
  // in when the program ends; each is destroyed when its services have stopped, bounded by their
  // own time-outs, and wakes the main task. A device busy with a run that another started wakes
  // it when that run has ended, to be taken then. True once no device is left.
  bool CloseDevices();
  void Wait(TKxTask& task, int32_t timeout_ms);
  void ScriptTasksChanged();
  // The login steps of the main task and their callbacks.
  std::string NextDeviceName() const;
  void LoadLoginSettings();
  void OpenDeviceStep();
  // Whether a drive whose connection is lost holds the port of the login asked for: the user is
  // asked to log it out, and the login goes on once it is gone (or ends on No).
  bool LogOutLostHolder();
  void OpenOnlineDevice();
  void OpenOfflineDevice();
  void CheckOfflineFile(const std::string& file, const std::string& user_name,
                        const std::string& password) const;
  void OpenDeviceOfflineStep();
  void AutoOpenDeviceStep();
  void OpenDeviceWithParStep();
  // Waits until the device being opened has started or failed; a started one is finished and
  // then the scan's logins go on (none for a single login).
  void WaitDeviceStep(TKxTask& task, const std::function<void()>& next_login = {});
  // Runs an open step; an error destroys the device it made, is shown (or only logged) and
  // makes the task ready.
  void RunOpenStep(bool show_error, const std::function<void()>& step);
  TDevice& CreateDevice(const std::string& profile);
  void OpenDevice(TDevice& device, TState wait_state = stWaitDevice);
  void ShowWaitWindow();
  void WMWaitLogin();
  void DeviceStarted(TDevice& device);
  void DeviceFailed(TDevice& device);
  void FinishDevice(TDevice& device);
  // The creation of an offline configuration: the firmware script, the wizard, the device.
  void CreateDeviceOfflineStep(bool choose_script);
  std::string FirmwareScriptFile(bool choose_script);
  // Writes the wizard's choice into the identification parameters of the created device.
  void FillCreatedOfflineInfo(TDevice& device);
  void FailDevice(TDevice& device);
  void SaveLoginValues();
  // The CAN scan: requests on every free node, names of the drives that answered, the login
  // window and the logins of the chosen drives.
  void ScanForDevicesStep(TKxTask& task);
  void WaitScanDeviceStep(TKxTask& task);
  void ScanDeviceNameStep(TKxTask& task);
  void ScanLoginStep();
  void FreePortsBeforeLoginStep(TKxTask& task);
  void ScanOpenDeviceStep();
  // Runs on the Vesk server's thread; done follows on the GUI thread. The work reaches the
  // server through its argument: system_ is already empty while the program's close waits for
  // the server's thread.
  void OnServer(std::function<void(TVeskServer&)> work, std::function<void()> done = {});
  // A request to a scanned node, on the server's thread; a failure is reported on the GUI
  // thread.
  void SendScanRequest(TVeskServer& server, uint8_t node, const std::string& telegram);
  void ScanSendFailed(uint8_t node, uint8_t code);
  void CANScanAnswer(uint8_t node, const std::string& telegram);
  // Releases the scan's channels and closes the CAN port unless a device uses it.
  void FreeScanPorts(std::function<void()> done = {});
  // The Ethernet scan: the interface, the broadcast, the login window, blinking and the logins.
  void ETHScanForDevicesStep();
  void SendBroadcastStep(TKxTask& task);
  void ETHScanLoginStep();
  void BlinkingStep(TKxTask& task);
  void ETHScanOpenDeviceStep();
  void ETHScanAnswer(const std::string& datagram, uint32_t sender);
  // Opens the next chosen drive of a scan, or ends the scan's logins.
  void NextScanLogin(TState open_state, int32_t count);
  void EndScanLogins();
  void WindowClosed(TTreeAppForm& window);
  // The window, tools and language menu lists, attached while the window is active.
  void HandMenuLists(TTreeAppForm& window);
  // The program's picture from the file the settings' "ViewInfo" "IconFile" name, when it is
  // there.
  void UseIconFile() const;
  // Counts a main window opened; the first opens the start configuration file and asks for the
  // information language when the settings do not offer the one set.
  void MainWindowOpened();
  // The edition's window closed: the service tool leaves the window list with it, so that the
  // program ends.
  void ZebWindowClosed(TForm& window);
  // The service tool closed (and freed itself): the next ShowServiceTool makes a new one.
  void ServiceToolClosed();
  void FormClose(TComponent& sender, TCloseAction& action);

  const TProgramStart start_;
  std::unique_ptr<TObjectRegistryManager> object_registry_;
  std::unique_ptr<TDebugManager> debug_manager_;
  TDebugWriter debug_writer_;
  std::unique_ptr<TLogWindowManager> log_window_manager_;
  std::unique_ptr<TStorageManager> storage_manager_;
  std::unique_ptr<TScriptTaskManager> script_task_manager_;
  std::unique_ptr<TScriptDebuggerMaker> script_debugger_maker_;
  std::unique_ptr<TCommandLineOptions> options_;
  std::unique_ptr<TCommPortManager> comm_port_manager_;
  TProgramFolders folders_;
  TProgramRegistry program_registry_;
  TSLDictionary* view_info_ = nullptr;   // sections of the program settings
  TSLDictionary* auto_login_ = nullptr;
  TVendorData vendor_data_;
  TViewSettings view_settings_;
  std::unique_ptr<TKxScheduler> main_scheduler_;
  std::vector<std::pair<std::string, TForm*>> window_list_;
  std::unique_ptr<TTaskQueue> task_queue_;
  std::unique_ptr<TSystemComponents> system_;
  std::unique_ptr<TKxSignal> main_signal_;
  std::unique_ptr<TKxTask> main_task_;
  std::unique_ptr<TAutoReleaseTask> auto_release_task_;
  std::unique_ptr<TVeskLinkRequests> link_requests_;  // in client mode
  std::unique_ptr<TKxRemoteNode> remote_node_;        // in client mode
  std::unique_ptr<TKxTask> link_watch_;               // in client mode
  bool connect_told_ = false;  // the end of the client's connect was told
  std::unique_ptr<TKxRemoteServer> remote_server_;  // in server mode
  uint8_t state_ = stStart;
  std::unique_ptr<TMainFormEditionShell> edition_shell_;
  TZebConfiguratorAppForm* zeb_window_ = nullptr;
  TTreeAppForm* service_tool_ = nullptr;
  std::string device_name_;
  std::string request_mode_;
  std::string request_port_;
  std::string start_config_file_;  // the switch "TVK", until a device opens it
  TDevice* created_device_ = nullptr;  // made by the running open step
  TDevice* opening_device_ = nullptr;
  bool wait_window_shown_ = false;
  int start_scripts_run_ = 0;
  bool run_failed_ = false;  // without windows
  TScanTimeouts scan_timeouts_;
  TCANScanList can_found_;
  std::set<uint8_t> can_in_use_;  // nodes of the devices open on "CAN"
  int32_t name_index_ = 0;
  bool names_waited_ = false;
  bool server_step_running_ = false;  // a scan step's work runs on the server's thread
  bool answers_awaited_ = false;      // the step waits for the drives before it looks
  bool send_failure_shown_ = false;   // once per scan
  int32_t login_index_ = 0;
  TETHScanList eth_found_;
  std::unique_ptr<TETHScanSocket> eth_socket_;
  bool blinking_ = false;
  int main_window_count_ = 0;
  std::unique_ptr<TParameterTreePrint> parameter_tree_print_;
  TServiceClient zeb_devices_client_;  // the device list, for the table window
};

// The program's main form, nullptr outside a run.
extern TMainForm* MainForm;

}  // namespace tav
