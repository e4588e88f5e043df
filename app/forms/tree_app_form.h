#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/units/unit_system.h"
#include "device/services/service_client.h"
#include "ui/action_list.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/panel.h"
#include "ui/controls/scroll_box.h"
#include "ui/controls/splitter.h"
#include "ui/controls/status_bar.h"
#include "ui/controls/tool_bar.h"
#include "ui/edit_action.h"
#include "ui/form.h"
#include "ui/lists/tree_view.h"
#include "ui/menu.h"

namespace tav {

class TApplicationView;
class TDirItem;
class TPropertyObject;
class TDevice;
class TDeviceManager;
class TDeviceService;
class TEntryItem;
class TEntryManager;
class TModelManager;
class TParameterService;
class TParameterTreePrint;
class TStatusService;

// Attaches (true) or detaches a shared menu list after an anchor entry of this window's menu.
using TMenuListRequest = std::function<void(TMenuItem& anchor, bool attach)>;

// The device tree window: the model tree of the project and its devices on the left, the view
// of the selected entry on the right, and the menus whose Window, Tools and Language entries are
// the main form's shared menu lists, which the active window shows. The actions go to the view
// shown first, which tells them apart by their Tag. Every window shows the same tree with a
// selection of its own. Closing it tells the main form, which ends the program when no main
// window is left.
class TTreeAppForm : public TForm {
 public:
  // The Tags by which views tell the window's standard actions apart.
  enum TActionTag : int {
    atFileNew = 10,
    atFileOpen = 11,
    atFileSave = 12,
    atFilePrint = 15,
    atEditCut = 22,
    atEditCopy = 23,
    atEditPaste = 24,
    atEditDelete = 25,
  };

  TTreeAppForm(TComponent* owner, TDeviceManager& devices);
  ~TTreeAppForm() override;

  TPanel* TopPanel;
  TToolBar* ToolBar1;
  TToolButton* ToolButton1;  // Hide Tree / Show Tree
  TComboBox* DeviceCbo;
  TPanel* MainPanel;
  TPanel* LeftPanel;
  TTreeView* MainTreeView;
  TSplitter* Splitter;
  TPanel* RightPanel;
  TScrollBox* Panel;  // where the selected entry's view shows
  TPanel* BottomPanel;
  TStatusBar* StatusBar1;
  TMainMenu* MainMenu1;
  TPopupMenu* TreePopup;
  TMenuItem* FileMenu;
  TMenuItem* NewMenu;
  TMenuItem* SearchMenu;
  TMenuItem* ControllerMenu;
  TMenuItem* DownloadMenu;
  TMenuItem* ServicesMenu;
  TMenuItem* OptionsMenu;
  TMenuItem* LanguageMenu;
  TMenuItem* LanguageList;  // "_LanguageList": the anchor of the languages
  TMenuItem* UPIDDispModeMenu;
  TMenuItem* RawDataDispModeMenu;
  TMenuItem* UnitSystemMenu;         // hidden
  TMenuItem* RelParFilterModeMenu;  // hidden
  TMenuItem* WindowMenu;
  TMenuItem* FormList;  // "_FormList": the anchor of the main windows
  TMenuItem* ToolsMenu;
  TMenuItem* ViewList;  // "_ViewList": the anchor of the tool windows
  TMenuItem* ManualsMenu;
  TMenuItem* RelevantDocsMenu;  // "Relevant Documents": those the drive's modules name
  TMenuItem* AllDocsMenu;       // "All Documents": the PDF files of the document folder
  TMenuItem* HelpMenu;
  TMenuItem* AboutItem;
  TMenuItem* HomePageItem;
  TActionList* ActionList;
  TAction* LoginAct;  // File > Login/Offline
  TAction* CreateOfflineAct;
  TAction* ScanningAct;
  TAction* ETHScanningAct;
  TAction* LogoutAct;
  TAction* AcOpen2;  // Import
  TAction* AcSave2;  // Export
  TAction* FilePrint;
  TAction* AcRunScript;  // Install Firmware
  TAction* InstallAndRestore;
  TAction* NewCommanderAct;
  TAction* ExitAct;
  TAction* FindAct;
  TAction* FindCapAct;
  // The standard edit commands on the focused edit field; only their short cuts reach them.
  TEditAction* EditCut;
  TEditAction* EditCopy;
  TEditAction* EditPaste;
  TEditAction* EditDelete;
  TAction* ResetAct;
  TAction* AcStop;
  TAction* SetupAct;
  TAction* LoadMotDefAct;
  TAction* SaveParameterAct;
  TAction* SaveParameterChangesAct;
  TAction* ExportRawDataAct;
  TAction* CreateUPIDList;
  TAction* Backup;   // Save Image
  TAction* Restore;  // Load Image
  TAction* MotorWizardAct;
  TAction* ShowCtrlPnl;
  TAction* ShowParameterService;
  TAction* ShowVariableService;
  TAction* StartOscilloscopeAct;
  TAction* ShowMessageService;
  TAction* ShowErrorService;
  TAction* ShowCurveSector;
  TAction* ShowCommandTableService;
  TAction* AcGoOffline;
  TAction* UpAct;
  TAction* ShowCanManager;
  TAction* SetUPIDDispModeDecAct;
  TAction* SetUPIDDispModeHexAct;
  TAction* SetRawDataDispModeDecAct;
  TAction* SetRawDataDispModeHexAct;
  TAction* SetMetricAct;
  TAction* SetSIAct;
  TAction* SetEnglishAct;
  TAction* RelParFilterEnabled;
  TAction* RelParFilterDisabled;
  TAction* ObjectInspectorAct;

  // Shows the model tree in the tree view, the root expanded and selected; before showing.
  void CreateModItem(TModelManager& model);
  // Refills the device combo box and selects the chosen device's entry.
  void UpdateDeviceList();
  // Checks the language now chosen and captions the menus in it.
  void UpdateMenuLanguage();
  void UpdateUPIDDispModeMenu();
  void UpdateRawDataDispModeMenu();
  void UpdateRelParFilterModeMenu();

  TEntryManager& EntryManager() const { return *entry_manager_; }
  TEntryItem* CurrentEntry() const { return current_entry_; }
  TApplicationView* CurrentView() const { return current_view_; }
  // Its own actions and those of the view shown, whose window stays hidden.
  void UpdateActions() override;
  // The device of the current entry; nullptr when none or when it has gone.
  TDevice* CurrentDevice() const;
  // The device Logout logs out: the current one when it runs; with no device selected, a drive
  // whose connection is lost, which holds its port until logged out. Nullptr when none.
  TDevice* LogoutDevice() const;
  // The current device's service of that name, or nullptr.
  TDeviceService* Service(const std::string& name) const;
  // The status client is connected: the current entry's device has a "StatusService".
  bool Connected() const { return status_client_.IsConnected(); }
  std::string GetSelectedPath() const;
  void SelectPath(const std::string& path);
  // The firmware files that the last Install and Restore wanted and found.
  const std::vector<std::string>& WantedFirmwareFiles() const { return wanted_firmware_; }
  const std::vector<std::string>& FoundFirmwareFiles() const { return found_firmware_; }

  // Set by the main form before showing.
  std::function<void(TTreeAppForm& window)> OnCloseCallback;
  TMenuListRequest WindowListRequest;
  TMenuListRequest ToolsListRequest;
  TMenuListRequest LanguageListRequest;

 private:
  TPanel* MakePanel(TWinControl* parent, TAlign align);
  TMenuItem* MakeMenu(TMenuItem* parent, const std::string& caption, const std::string& name);
  TMenuItem* AddItem(TMenuItem* parent, TAction* action);
  TToolButton* AddButton(TAction* action);
  TToolButton* AddSeparator();
  // An action that goes to the view shown first; update sets its state when the view does not.
  TAction* MakeAction(const std::string& caption, std::function<void()> execute,
                      std::function<bool()> enabled = {}, int tag = 0);
  // An action enabled while why_not() gives "", its hint then empty; disabled, its hint names
  // the entry and why.
  TAction* MakeGuardedAction(const std::string& caption, std::function<void()> execute,
                             std::function<std::string()> why_not);
  void CreateActions();
  void CreateToolBar();
  void CreateMenus();
  void FormShow(TComponent& sender);
  void FormActivate(TComponent& sender);
  void FormDeactivate(TComponent& sender);
  void FormCloseQuery(TComponent& sender, bool& can_close);
  void FormClose(TComponent& sender, TCloseAction& action);
  void RequestMenuLists(bool attach);

  // The entry manager's change: shows the view of the entry selected.
  void EntryChanged();
  void SelectPathWhenShown(const std::string& path);
  void SelectEntry(TEntryItem& entry);
  void ShowView(int index);
  void HideView();
  bool EntryExists(const TEntryItem* entry) const;
  void EntryInfo(const std::string& name, std::string& text) const;

  void DeviceCboChange();
  bool CanGoUp() const;
  std::string UpPath() const;
  void HideTree();
  void TreeKeyDown(uint16_t& key);
  // A parameter or variable dragged from a list (a TPropertyObject*) goes into a user-defined
  // variable section of its own device as a new variable, which is read anew.
  TDirItem* DropTarget(const std::any& dragged, const TTreeNode& node) const;
  void DropOnSection(TDirItem& section, TPropertyObject& dragged);
  void SelectTool(const std::string& suffix);
  void Logout();
  void GoOffline();
  void NewWindow();
  void Reboot();
  void StopFirmware();
  // Shows values in the unit system from now on and checks its action.
  void SetUnitSystem(TUnitSystem system);
  void SetRelParFilterMode(const std::string& mode);
  void UpdateUnitSystemMenu();

  // The commands that exchange files with the user or hand work to a script.
  void ImportConfiguration();
  void ExportConfiguration();
  void DownloadSoftware();
  void DownloadConfiguration();
  void InstallFirmware();
  void SaveImage();
  // Loads the current device's actuator definition and, when that succeeds, shows the motor
  // wizard.
  void RunMotorWizard();
  void LoadImage();
  void InstallAndRestoreExecute();

  // The search and the documents.
  void FindParameter(bool by_upid);
  void CreateManualsMenu(TMenuItem* items);
  void BuildDocumentsMenu();
  void UpdateRelevantDocuments();
  void OpenDocument(const std::string& caption);
  // The parameter and variable references of the layers (1, 2, 4, 8), written and opened.
  void CreateParameterReferenceMenu(TMenuItem* menu);
  void WriteParameterReference(uint32_t layer, const std::string& default_file,
                               int32_t name_upid);
  // The error references of the layers (2, 4, 8), written and opened.
  void CreateErrorReferenceMenu(TMenuItem* menu);
  void WriteErrorReference(int32_t layer);
  void WriteMotionCommandReference();

  // The exports and the printout of the current device's parameter tree.
  TParameterService* ParameterService() const;
  // The Permission bits the current device's user reads with.
  uint8_t ParameterReadMask() const;
  // The program's parameter tree printout for the service's device, without the root.
  TParameterTreePrint& PrepareTreePrint(const TParameterService& parameters) const;
  // Parameter 1377 asks for the UPID list (16 or 17) and the user is above GUEST.
  bool UpidListAvailable() const;
  void SaveParameterValues(bool all);
  void ExportRawData();
  void CreateUpidListFile();
  void PrintParameters();

  TStatusService* StatusService() const;
  static constexpr int32_t kGuestLevel = 1;
  int32_t UserLevel() const;  // of the current device; 0 without one
  bool Online() const;        // connected and the drive reports online
  bool HasService(const std::string& name) const { return Service(name) != nullptr; }
  bool ServiceAvailable(const std::string& name) const;
  // Why an entry cannot be chosen now, "" when it can: no drive in the window, a drive that is
  // not online, the GUEST level, a service that does not run or that the drive's firmware does
  // not offer.
  std::string NoDriveReason() const;
  std::string NotOnlineReason() const;
  std::string GuestReason() const;
  std::string ServiceReason(const std::string& name) const;
  std::string UnavailableReason(const std::string& name) const;
  std::string ConnectionLostReason() const;
  std::string ParametersReason() const;
  std::string UpidListReason() const;
  static std::string FirstReason(const std::string& first, const std::string& second) {
    return first.empty() ? second : first;
  }

  TDeviceManager& devices_;
  std::unique_ptr<TEntryManager> entry_manager_;
  TApplicationView* current_view_ = nullptr;
  TEntryItem* current_entry_ = nullptr;
  std::string current_device_;  // its name; the device may go at any time
  std::vector<std::string> wanted_firmware_;
  std::vector<std::string> found_firmware_;
  std::string last_script_file_;
  TServiceClient status_client_;
  TServiceClient device_list_client_;
  bool menu_lists_attached_ = false;
  std::string pending_path_;                              // selected after the model's refresh
  std::shared_ptr<int> alive_ = std::make_shared<int>();  // for the work it posts
};

}  // namespace tav
