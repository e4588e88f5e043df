#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/services/service_client.h"
#include "device/services/service_watch.h"
#include "runtime/objects/ref_obj.h"
#include "ui/action_list.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/page_control.h"
#include "ui/controls/panel.h"
#include "ui/controls/radio_button.h"
#include "ui/controls/spin_edit.h"
#include "ui/controls/status_bar.h"
#include "ui/controls/tool_bar.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/wait_cursor.h"

namespace tav {

class TCmdLineHeader;
class TCmdLineView;
class TDevice;
class TDeviceManager;
class TDeviceUnit;
class TModuleService;
class TParameterService;
class TSLDictionary;
class TScriptTaskInterface;
class TStatusService;
class TZebAboutForm;
class TZebActSetupMPModuleForm;
class TZebActSetupMPMotorForm;
class TZebAdvSetForm;
class TZebChecks;
class TZebIOSetupMPForm;
class TZebIOSetupMTForm;
class TZebRRSetupForm;
class TZebService;
class TZebTeachForm;
enum class TZebSetting : uint8_t;
struct TZebFileCheck;

// The Zeb edition's position-table window: the live status of the first open drive, its
// control word, the table as pages of command rows, the application settings and the
// sequencer, and the commissioning operations (configuration files, flash, reset, firmware).
// Made hidden at start; the main form binds it (UpdateDevice) after each device open and close.
// Every text comes from the edition's current language. GUI thread only.
class TZebAppForm : public TForm {
 public:
  static constexpr int kGroupCount = 32;
  static constexpr int kRowsPerGroup = 8;
  static constexpr TColor kRunningColor = 65410;  // light green
  static constexpr TColor kUndeliveredColor = 0xA0A0FF;  // light red: not written to the drive

  enum TOpState : uint8_t {
    osIdle = 0,
    osLoadStopping = 1,
    osConfigImport = 2,
    osModuleImport = 3,
    osRestarting = 4,
    osAfterConfigImport = 5,
    osAfterModuleImport = 6,
    osActuatorStopping = 7,
    osIOStopping = 8,
    osRRStopping = 9,
    osModuleStopping = 10,
  };

  TZebAppForm(TComponent* owner, TDeviceManager& devices);
  ~TZebAppForm() override;

  // (Re)binds the window to the first open device, or leaves it when none is open.
  void UpdateDevice();
  // The closing questions before the bound drive goes with another window's logout or the
  // program's end: true when it may go now (or none is bound); else then runs once the answers
  // are carried out (a save, the switch to IO control), never when the user cancelled.
  bool LetsDriveGo(std::function<void()> then);
  // The refresh after an update of the table service (also run by the service's provider).
  void StatusRefresh();
  // The control word from the control panel; sender is the button that asks, or nullptr.
  void ChangeCtrlWord(TComponent* sender);
  // Row number is 1-based.
  void ExecCmd(int32_t row_number);
  void CmdSeqEdtExit();
  void UpdateCaptions();
  void UpdateStatusBar();
  void UpdateActions() override;

  TZebService* Service() const { return service_; }
  TDevice* Device() const { return device_; }
  TOpState OpState() const { return op_state_; }
  bool EditAllowed() const { return edit_allowed_; }
  const std::vector<TCmdLineHeader*>& Headers() const { return headers_; }
  // Row i shows table command i; none before the first binding.
  const std::vector<TCmdLineView*>& Rows() const { return rows_; }
  // A row's field was left or its type picked: the value checked, stored and written to the
  // drive; a refusal restores the field's text.
  void RowChanged(TComponent& sender);
  // The teach dialog for the row; its OK takes the demand position into the row's command.
  void TeachCmd(TCmdLineView& row);
  const std::string& Text(const std::string& key) const;
  // The raw value of the device unit in the current unit system ("%0.2f" in Metric, else
  // "%0.4f"), a blank and the unit's caption; the raw number without the unit.
  std::string UnitText(int32_t uuid, int64_t raw) const;

  // The Limits page and the settings' texts from the table, the drive's setup and motor data.
  void RecalcLimits();
  // Leaving a setting's edit: a changed and accepted value goes into the table header and to
  // the drive; a refused one gets its old text back.
  void SettingParamChanged(TEdit& edit);
  // "" accepts the setting's raw value, else the text of the warning.
  std::string CheckSetting(TZebSetting setting, int64_t raw) const;
  // The checks of the bound drive; nullptr unbound.
  const TZebChecks* Checks() const { return checks_.get(); }

  TToolBar* ToolBar;
  TGroupBox* StatusPanel;
  TLabel* ActStateValue;
  TLabel* ActCmdValue;
  TLabel* ActPosValue;
  TLabel* DemPosValue;
  TLabel* TargetPosValue;
  TLabel* InPositionflagValue;
  TLabel* HomedflagValue;
  TLabel* InfoType;
  TLabel* UserInfo;
  TImage* WarnImage;
  TImage* WarnImage2;
  TImage* ErrorImage;
  TImage* ErrorImage2;
  TGroupBox* ControlPanel;
  TCheckBox* EnableChk;
  TCheckBox* HomeChk;
  TCheckBox* StopChk;
  TRadioButton* PCControlRadio;
  TRadioButton* IOControlRadio;
  TCheckBox* IOEnableChk;
  TCheckBox* IOHomeChk;
  TCheckBox* IOStopChk;
  std::array<TLabel*, 3> IOInputLabels;  // Enable, Home, /Stop beside the monitors
  TPanel* MainConfigPanel;
  TPageControl* Setting;
  TTabSheet* SettingsPage;
  TTabSheet* SequencerPage;
  TEdit* AxisNameEdt;
  TEdit* ModTypeEdt;
  TEdit* RuvTypeEdt;
  TEdit* VoltageValue;
  TEdit* GlobPayloadVal;
  TEdit* OrientValue;
  TEdit* ExtForceValue;
  TLabel* MaxPosVal;
  TLabel* MaxSpeedVal;
  TLabel* MaxAccVal;
  TLabel* MaxForceVal;
  TLabel* LimitsInfo1;
  TLabel* LimitsInfo2;
  TEdit* CmdSeqEdt;
  TSpinEdit* NoOfCyclesEdt;
  TCheckBox* SeqContChk;
  TButton* SeqStartBtn;
  TButton* SeqStopBtn;
  TLabel* CycleTimeValueLbl;
  TPanel* ZebTablePnl;
  TPanel* TableTitlePnl;
  TPanel* CmdPanel;
  TPageControl* CmdGroupPageControl;
  TStatusBar* StatusBar;

  TMainMenu* MainMenu;
  TMenuItem* MLogin;
  TMenuItem* MConfig;
  TMenuItem* MConfig1;  // the languages
  TMenuItem* MConfig21;
  TMenuItem* MConfig22;
  TMenuItem* MCommissioning;
  TMenuItem* MHelp;
  TMenuItem* MHelp1;
  TMenuItem* MHelp3;
  TActionList* ActionList;
  TAction* LoginAct;
  TAction* LogoutAct;
  TAction* CloseAct;
  TAction* SaveToFileAct;
  TAction* LoadFromFile;
  TAction* ActSaveToRom;
  TAction* SetupAct;
  TAction* PrintAct;
  TAction* ResetAct;
  TAction* AboutBoxAct;
  TAction* DownloadFirmwareAct;
  TAction* ChangeModulAct;
  TAction* ActuatorSetupAct;
  TAction* PDISetupAct;
  TAction* IOSetupAct;
  TAction* RRSetupAct;
  TAction* ShowDebWnd;
  TZebAboutForm* AboutForm;
  TZebTeachForm* TeachForm;
  TImage* OrientButton;
  TLabel* VoltageUnitLbl;
  TLabel* GlobPayloadUnitLbl;
  TLabel* OrientUnitLbl;
  TLabel* ExtForceUnitLbl;
  TZebActSetupMPModuleForm* ActSetupMPModuleForm;
  TZebActSetupMPMotorForm* ActSetupMPMotorForm;
  TZebAdvSetForm* AdvSetForm;
  TZebIOSetupMPForm* IOSetupMPForm;
  TZebIOSetupMTForm* IOSetupMTForm;
  TZebRRSetupForm* RRSetupForm;

 private:
  // Creation.
  void CreateActions();
  void CreateMenus();
  void CreateStatusPanel();
  void CreateControlPanel();
  void CreateSettingPages();
  void CreateTablePanel();
  void BuildLanguageMenu();
  void LangMenuClick(TMenuItem& item);
  TLabel* NewLabel(TWinControl* parent, int left, int top, int width = 120);
  // A label whose caption is the language text of the key.
  TLabel* CaptionLabel(TWinControl* parent, int left, int top, const std::string& key,
                       int width = 120);
  TEdit* NewEdit(TWinControl* parent, int left, int top, int width = 120);

  // Binding.
  // The key of the text that refuses to bind the device, nullptr when it can be bound: its
  // modules declare no position table, or its controller type (parameter 8) is no text.
  const char* BindingRefusal(TDevice& device) const;
  void ConnectClients();
  void LookUpUnits();
  void CreateRows(bool reduced);
  void Unbind();
  void ShowStatus();
  void ShowInfo();
  // While the drive is lost its last values are not shown as live, and what writes to it is
  // disabled; once it answers again the next status shows.
  void ShowDriveLink();
  // The state's text, and none of the drive's values; the running row marked no more.
  void ShowNoLiveValues(const std::string& state);
  // The rows whose entry did not reach the drive say so.
  void MarkUndelivered();
  void ColourRunningRow();
  // Rows first to first + 7 on the parent, their titles kept over them by the header.
  void AddRows(TWinControl* parent, TCmdLineHeader& header, int32_t first, int row_height);
  // Every row of a table command shows it and is laid out for its type.
  void ShowEntries();
  void ShowEntry(TCmdLineView& row);  // where the table has its command
  void ApplyRowLayouts();
  TCmdLineView* RowOf(const TComponent& control) const;
  void RowValueChanged(TCmdLineView& row, TEdit& edit, const char* key, int32_t uuid,
                       int64_t step);
  // The table's command index to the drive.
  void WriteRow(int32_t index);
  const TDeviceUnit* Unit(int32_t uuid) const;
  TStatusService* StatusService() const;
  TParameterService* ParameterService() const;
  TModuleService* ModuleService() const;
  std::string ParameterString(int32_t upid) const;
  bool Online() const;
  bool FirmwareRunning() const;

  // Commands.
  bool Refused(const char* key);
  bool RefusedToMove();
  void SetUnitSystem(bool imperial);
  void Reset();
  void Login();
  void Logout();
  void FormCloseQuery(bool& can_close);
  // Asks the three closing questions, each at most once per close, logout or other window's
  // leave; true when it may go on now.
  bool ReadyToLeave();
  int AskBeforeLeaving(const char* key);
  bool Leaving() const;  // a close, logout or another window's leave waits for the answers
  void ContinueLeaving();
  // Yes to saving in the drive: the rows the drive never took are written first, then the table
  // is saved to flash; rows the drive does not take again are named and the leave stops.
  void SaveInDrive();
  void DeliveryDone();
  // A close, logout or another window's leave waits no more: the user cancelled, or what an
  // answer asked for failed.
  void StopLeaving();
  void SaveToFile();
  void SaveToRom();
  void Print();
  void OpStateStep();
  void ExportDone();

  // Settings and limits.
  void BindSettingEdits();
  // The setting's raw value in its edit, normalised.
  void ShowSetting(TEdit& edit);
  // Configuration load and module change: the file's checks, then the firmware stops and
  // the import runs (the steps of OpState).
  void LoadConfiguration();
  void ChangeModule();
  // The file chosen in an open dialog that starts in the folder, read as a storage object;
  // nullptr when cancelled.
  TRef<TSLDictionary> ChooseFile(const std::string& title, const std::string& filter,
                                 const std::string& initial_folder, std::string& file_name);
  // Where the user's configuration files are saved and loaded: "Configurations" of the per-user
  // data folder, since the program folder may be read-only; made when missing.
  static std::string ConfigurationFolder();
  // Shows the check's box; true when it accepted.
  bool Accepted(const TZebFileCheck& check);
  void StartImport(TOpState next);
  void ImportDone();
  // The steps of OpState taken while the firmware is stopped.
  void StoppedStep();

  // Setup dialogs: the question, the firmware stop, the dialog, the setup write, the restart.
  void CreateSetupDialogs();
  void AskToStopFor(TOpState state, const char* question_key);
  void ShowSetupDialog(TOpState state);
  void WriteSetup(TServiceClient& client);
  void SetupWritten();
  // The gains dialog made ready for the bound drive's table (also while hidden).
  void PrepareGains();
  void ShowGains();

  // Firmware download (a script) and installation (an image through the status service).
  void DownloadFirmware();
  void InstallFirmware();

  TDeviceManager& devices_;
  TDevice* device_ = nullptr;
  TZebService* service_ = nullptr;
  TRef<TSLDictionary> texts_;
  std::map<int32_t, const TDeviceUnit*> units_;
  TServiceClient table_client_;
  TServiceClient parameter_client_;
  TServiceClient status_client_;
  TServiceClient module_client_;
  // Caption setters and the language keys of their texts.
  std::vector<std::pair<std::function<void(const std::string&)>, std::string>> captioned_;
  std::vector<TTabSheet*> group_pages_;
  std::vector<TCmdLineHeader*> headers_;
  std::vector<TCmdLineView*> rows_;
  TOpState op_state_ = osIdle;
  bool closing_ = false;
  bool logging_out_ = false;
  std::function<void()> leaving_then_;  // another window's leave, once the questions allow
  // The closing questions answered in the leave under way: what an answer starts (a save, the
  // switch to IO control) goes on with the next question, never the same one again.
  struct TLeaveAnswers {
    bool drive = false;
    bool file = false;
    bool mode = false;
  };
  TLeaveAnswers answered_;
  bool delivering_ = false;  // Yes to saving in the drive waits for the rows written again
  bool export_running_ = false;
  bool edit_allowed_ = false;
  bool rows_created_ = false;
  std::unique_ptr<TScriptTaskInterface> flasher_task_;
  std::unique_ptr<TZebChecks> checks_;
  bool import_running_ = false;
  bool setup_write_pending_ = false;
  uint8_t setup_write_state_ = 0;  // 1 writing, 2 written: the update restarts the firmware
  // From a login until its device is bound, or until the login ended without one.
  std::optional<TWaitCursor> login_wait_;
  std::string told_refused_device_;  // told why it is not bound since the window showed
  // Unbinds the window as soon as the bound table service goes with its device, before the
  // device list tells; kept until the next binding, so that it never goes within its call.
  std::optional<TServiceWatch> service_watch_;
};

}  // namespace tav
