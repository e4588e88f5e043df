// The actions of the device tree window, its tool bar, main menu and popup, their enabling
// rules and their captions in the program's language.
#include <string>
#include <utility>

#include "app/forms/info/about_box_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "comm/forms/can_manager_view_form.h"
#include "data/display/display_modes.h"
#include "data/modules/module_service.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_system.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/language/language_text.h"
#include "device/language/program_languages.h"
#include "device/model/model_manager.h"
#include "device/model/program_images.h"
#include "device/properties/property_window.h"
#include "device/status/status_service.h"
#include "device/views/application_view.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/dialogs/shell_links.h"

namespace tav {

namespace {

std::string WithoutAmpersands(std::string caption) {
  std::erase(caption, '&');
  return caption;
}

// A caption as a hint names it: "Reboot" for "&Reboot...".
std::string HintCaption(const std::string& caption) {
  std::string name = WithoutAmpersands(caption);
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  return name;
}

// A menu or action keeps the caption it has where the language table has no text for it, so that
// no menu shows empty.
template <typename Captioned>
void SetMenuText(Captioned& captioned, const std::string& key) {
  if (std::string text = InfoSysText(key); !text.empty()) captioned.SetCaption(text);
}

// Without a main form the answer is false, so menus and actions made that early stay visible.
bool ZebEdition() { return MainForm && MainForm->IsZebEdition(); }

}  // namespace

TMenuItem* TTreeAppForm::MakeMenu(TMenuItem* parent, const std::string& caption,
                                  const std::string& name) {
  auto* item = new TMenuItem(parent);
  item->SetCaption(caption);
  item->SetName(name);
  return item;
}

// CreateMenus passes a null action where one group of entries ends and the next begins.
TMenuItem* TTreeAppForm::AddItem(TMenuItem* parent, TAction* action) {
  return AddMenuItem(*parent, action);
}

// The button joins ToolBar1, which must therefore exist. Buttons, separators and the device box
// are placed by the order in which they are added, so the sequence of calls in CreateToolBar is
// the layout.
TToolButton* TTreeAppForm::AddButton(TAction* action) {
  auto* button = new TToolButton(this);
  button->SetAction(action);
  button->SetParent(ToolBar1);
  return button;
}

TToolButton* TTreeAppForm::AddSeparator() {
  auto* button = new TToolButton(this);
  button->Style = tbsSeparator;
  button->SetParent(ToolBar1);
  return button;
}

// Makes an action whose click and update go to the current view first and to the window's own
// functions if the view does not set handled. Either function may be empty: without an execute
// function a click the view ignores does nothing, and without an enabling rule the action's
// enabled state is left alone.
TAction* TTreeAppForm::MakeAction(const std::string& caption, std::function<void()> execute,
                                  std::function<bool()> enabled, int tag) {
  auto* action = new TAction(ActionList);
  action->SetCaption(caption);
  action->Tag = tag;
  action->OnExecute = [this, action, execute = std::move(execute)](TComponent&) {
    bool handled = false;
    // The view is looked up at the time of the click and not captured, so one action serves
    // whichever view is current.
    if (current_view_) current_view_->ExecuteAction(*action, handled);
    if (!handled && execute) execute();
  };
  action->OnUpdate = [this, action, enabled = std::move(enabled)](TComponent&) {
    bool handled = false;
    // A view that handles the update has the last word. The window's own rule is then not run at
    // all, which also means that a guarded action's hint is not refreshed.
    if (current_view_) current_view_->UpdateAction(*action, handled);
    if (!handled && enabled) action->SetEnabled(enabled());
  };
  return action;
}

// Builds an action that explains in its hint why it is disabled. The reason function returns an
// empty text when the action may run; any other text disables it and follows the caption, so
// "&Reboot..." with the reason "Not online" gets the hint "Reboot: Not online".
TAction* TTreeAppForm::MakeGuardedAction(const std::string& caption,
                                         std::function<void()> execute,
                                         std::function<std::string()> why_not) {
  // The rule needs the action, but MakeAction returns the action after it has taken the rule. The
  // shared cell bridges this: the rule holds the cell, and the cell is filled as soon as the
  // action exists. No update may run in between, because the rule reads the cell without a test.
  auto made = std::make_shared<TAction*>();
  TAction* action = MakeAction(caption, std::move(execute), [made, why_not = std::move(why_not)] {
    TAction& entry = **made;
    const std::string why = why_not();
    entry.SetHint(why.empty() ? "" : HintCaption(entry.Caption()) + ": " + why);
    return why.empty();
  });
  *made = action;
  return action;
}

// Has to run before CreateToolBar and CreateMenus, which place the actions made here. The list
// comes first because it is the owner that MakeAction gives to each action.
void TTreeAppForm::CreateActions() {
  ActionList = new TActionList(this);
  // The tool bar and the main menu take their images from the same model, so one image index means
  // the same picture in all of them.
  ActionList->Images = devices_.Model().Images();
  // An action with this rule is disabled unless the current view handles its update, so the view
  // alone can enable it.
  const auto never = [] { return false; };
  const auto connected = [this] { return Connected(); };
  const auto has_parameters = [this] { return HasService("ParameterService"); };
  // With false, a device whose connection is lost counts as unusable although Connected may still
  // hold; with true it is accepted.
  const auto lost_or_not = [this](bool lost_allowed) {
    const TDevice* device = CurrentDevice();
    return Connected() && device &&
           (device->DeviceType() != dtConnectionLost || lost_allowed);
  };

  LoginAct = MakeAction("&Login/Offline...", [this] {
    if (MainForm) MainForm->RequestLogin(this, "TavrioOnline");
  });
  CreateOfflineAct = MakeAction("Create Offline...", [this] {
    if (!MainForm) return;
    // Ctrl is read when the command runs, not when the action is made, and selects the login for
    // an old release.
    const bool old_release = (RequireApplication().Desktop().HeldKeys() & ssCtrl) != 0;
    MainForm->RequestLogin(this, old_release ? "TavrioCreateOfflineOldRel" : "TavrioCreateOffline");
  });
  // The two scan commands use MainForm without a test and rely on this rule to keep them disabled
  // while there is none.
  const auto ready = [] { return MainForm && MainForm->IsReady(); };
  ScanningAct = MakeAction("Scanning (with CANusb)", [] { MainForm->RequestCANScan(); }, ready);
  ETHScanningAct =
      MakeAction("Scanning (via Ethernet)", [] { MainForm->RequestETHScan(); }, ready);
  LogoutAct =
      MakeAction("Lo&gout", [this] { Logout(); }, [this] { return LogoutDevice() != nullptr; });
  // Import refuses a device whose connection is lost, whereas the export below asks for no more
  // than Connected.
  AcOpen2 = MakeAction("&Import...", [this] { ImportConfiguration(); },
                       [lost_or_not] { return lost_or_not(false); }, atFileOpen);
  AcSave2 = MakeAction("&Export ...", [this] { ExportConfiguration(); }, connected, atFileSave);
  // A parameter list enables the printout of its device's tree.
  FilePrint = MakeAction("Print", [this] { PrintParameters(); }, never, atFilePrint);
  AcRunScript = MakeAction("Install Firmware ...", [this] { InstallFirmware(); });
  InstallAndRestore = MakeAction("Install and Restore", [this] { InstallAndRestoreExecute(); });
  InstallAndRestore->SetVisible(false);
  NewCommanderAct = MakeAction(MainForm ? MainForm->GetProductInfo("ProgramName") : "",
                               [this] { NewWindow(); });
  ExitAct = MakeAction("E&xit", [this] { Close(); });

  const auto searchable = [this] {
    return HasService("ParameterService") || HasService("VariableService");
  };
  FindAct = MakeAction("Find UPID...", [this] { FindParameter(true); }, searchable);
  FindCapAct = MakeAction("Find Caption...", [this] { FindParameter(false); }, searchable);
  FindAct->ShortCut = KeyShortCut('U', ssCtrl);
  FindCapAct->ShortCut = KeyShortCut('F', ssCtrl);
  // These actions do not go through MakeAction, so their clicks are not offered to the current
  // view first; they keep the behaviour of TEditAction and get just a tag here.
  const auto edit_action = [this](TEditCommand command, int tag) {
    auto* action = new TEditAction(ActionList, command);
    action->Tag = tag;
    return action;
  };
  EditCut = edit_action(ecCut, atEditCut);
  EditCopy = edit_action(ecCopy, atEditCopy);
  EditPaste = edit_action(ecPaste, atEditPaste);
  EditDelete = edit_action(ecDelete, atEditDelete);

  const auto not_online = [this] { return NotOnlineReason(); };
  ResetAct = MakeGuardedAction("&Reboot...", [this] { Reboot(); }, not_online);
  // The reason function does a second job: as it runs at each update the view leaves to the
  // window, it also switches the icon between running and idle firmware. Without a status service
  // the idle icon is shown.
  AcStop = MakeGuardedAction("S&top...", [this] { StopFirmware(); }, [this] {
    const TStatusService* status = StatusService();
    AcStop->SetImageIndex(status && status->FirmwareRunning() ? piStopFirmware
                                                              : piStopFirmwareIdle);
    return NotOnlineReason();
  });
  // The reasons are given in order of precedence: a missing connection is named before the user
  // level, which matters less while the device cannot be reached.
  const auto online_above_guest = [this] {
    return FirstReason(NotOnlineReason(), GuestReason());
  };
  SetupAct = MakeGuardedAction("Software ...", [this] { DownloadSoftware(); }, online_above_guest);
  LoadMotDefAct = MakeGuardedAction("Configuration ...", [this] { DownloadConfiguration(); },
                                    online_above_guest);
  SaveParameterAct =
      MakeAction("All Parameters", [this] { SaveParameterValues(true); }, has_parameters);
  SaveParameterChangesAct =
      MakeAction("Changed Parameters ", [this] { SaveParameterValues(false); }, has_parameters);
  ExportRawDataAct = MakeGuardedAction("Export Raw Data...", [this] { ExportRawData(); }, [this] {
    return FirstReason(ParametersReason(), GuestReason());
  });
  CreateUPIDList = MakeGuardedAction("Create UPID List...", [this] { CreateUpidListFile(); },
                                     [this] { return UpidListReason(); });
  // Needs a current device and a level above guest, but no online connection is asked for in this
  // rule.
  Backup = MakeAction("Save Image...", [this] { SaveImage(); },
                      [this] { return CurrentDevice() && UserLevel() > kGuestLevel; });
  Backup->SetVisible(false);
  Restore = MakeAction("Load Image...", [this] { LoadImage(); });
  Restore->SetVisible(false);
  MotorWizardAct = MakeGuardedAction("Motor &Wizard...", [this] { RunMotorWizard(); }, [this] {
    return FirstReason(ConnectionLostReason(), GuestReason());
  });

  // Makes the entry for a tool that is opened by its path in the tree. The closures keep the bare
  // character pointers for as long as the action lives, so callers must pass string literals and
  // not text from a temporary string.
  const auto service_entry = [this](const char* caption, const char* path, const char* service) {
    return MakeGuardedAction(caption, [this, path] { SelectTool(path); },
                             [this, service] { return ServiceReason(service); });
  };
  // Like service_entry, with a further test for a service that is there but not available. It
  // comes second, so a missing service is reported as missing.
  const auto offered_entry = [this](const char* caption, const char* path, const char* service) {
    return MakeGuardedAction(caption, [this, path] { SelectTool(path); }, [this, service] {
      return FirstReason(ServiceReason(service), UnavailableReason(service));
    });
  };
  ShowCtrlPnl = service_entry("Control &Panel", "\\Control Panel", "ControlPanelService");
  ShowVariableService = service_entry("&Variables", "\\Variables", "VariableService");
  StartOscilloscopeAct =
      service_entry("&Oscilloscope", "\\Oscilloscopes\\Default", "OsciService");
  ShowMessageService = offered_entry("&Messages", "\\Messages", "MessagesService");
  ShowErrorService = service_entry("&Errors", "\\Errors", "ErrorsService");
  ShowCurveSector = offered_entry("&Curves", "\\Curves", "CurveService");
  // Written out instead of using service_entry because guests are kept out here as well.
  ShowParameterService =
      MakeGuardedAction("&Parameters", [this] { SelectTool("\\Parameters"); }, [this] {
        return FirstReason(ServiceReason("ParameterService"), GuestReason());
      });
  ShowCommandTableService =
      offered_entry("Command &Table", "\\Command Table", "CommandTableService");
  // A lost connection can be taken offline too; a device of any other type has nothing to leave.
  AcGoOffline = MakeAction("Go offline", [this] { GoOffline(); }, [this] {
    const TDevice* device = CurrentDevice();
    return Connected() && device &&
           (device->DeviceType() == dtOnline || device->DeviceType() == dtConnectionLost);
  });
  UpAct = MakeAction("Up", [this] { SelectPath(UpPath()); },
                     [this] { return CanGoUp(); });

  ShowCanManager = MakeAction("CANVesk Settings...", [] {
    if (ProgramForms.CanManagerViewForm) ProgramForms.CanManagerViewForm->Show();
  });
  // Returns the click handler for one display mode. The address of the field tells which setter of
  // the main form to call: &DisplayModes.UPIDDispMode with "HEX" ends in SetUPIDDispMode("HEX").
  // Without a main form the field is written directly. A third mode would need its own line here,
  // or its click would change nothing while a main form exists.
  const auto display_mode = [this](std::string* mode, const char* value) {
    return [this, mode, value] {
      if (MainForm) {
        if (mode == &DisplayModes.UPIDDispMode) MainForm->SetUPIDDispMode(value);
        if (mode == &DisplayModes.RawDataDispMode) MainForm->SetRawDataDispMode(value);
      } else {
        *mode = value;
      }
      // Both menus are refreshed after either change, so the check marks follow the stored modes
      // and not the entry clicked.
      UpdateUPIDDispModeMenu();
      UpdateRawDataDispModeMenu();
    };
  };
  SetUPIDDispModeDecAct = MakeAction("Decimal", display_mode(&DisplayModes.UPIDDispMode, "DEC"));
  SetUPIDDispModeHexAct =
      MakeAction("Hexadecimal", display_mode(&DisplayModes.UPIDDispMode, "HEX"));
  SetRawDataDispModeDecAct =
      MakeAction("Decimal", display_mode(&DisplayModes.RawDataDispMode, "DEC"));
  SetRawDataDispModeHexAct =
      MakeAction("Hexadecimal", display_mode(&DisplayModes.RawDataDispMode, "HEX"));
  ObjectInspectorAct = MakeAction("Show Object Inspector", [] {
    if (ProgramForms.PropertyInspector) ProgramForms.PropertyInspector->BringToFront();
  }, connected);
  ObjectInspectorAct->ShortCut = VK_F1;
  ObjectInspectorAct->SetName("ObjectInspectorAct");  // the views put it into their menus
  SetMetricAct = MakeAction("M&etric", [this] { SetUnitSystem(usMetric); });
  SetSIAct = MakeAction("SI", [this] { SetUnitSystem(usSI); });
  SetEnglishAct = MakeAction("English", [this] { SetUnitSystem(usEnglish); });
  RelParFilterEnabled = MakeAction("Enable", [this] { SetRelParFilterMode("Enabled"); });
  RelParFilterDisabled = MakeAction("Disable", [this] { SetRelParFilterMode("Disabled"); });

  // Comes after all actions have been made, since the list reads their pointers. Hiding the
  // actions takes the place of leaving them out, so the code that builds the bar and menus needs
  // no second variant.
  if (ZebEdition()) {
    for (TAction* action : {LoginAct, LogoutAct, AcOpen2, AcSave2, AcRunScript, NewCommanderAct,
                            MotorWizardAct, ShowCtrlPnl, ShowCurveSector,
                            ShowCommandTableService}) {
      action->SetVisible(false);
    }
  }
}

// Uses the actions from CreateActions. The four fixed hints belong to actions made with plain
// MakeAction; on a guarded action a hint set here would be overwritten or cleared by its next
// update.
void TTreeAppForm::CreateToolBar() {
  UpAct->SetHint("Up");
  AcSave2->SetHint("Export Configuration");
  FilePrint->SetHint("Print");
  AcGoOffline->SetHint("Go offline");
  // The indexes refer to the model's image list, which the tool bar is given below. AcStop starts
  // with the idle icon and changes it later in its own reason function.
  const std::pair<TAction*, TProgramImage> images[] = {
      {UpAct, piUp},
      {AcOpen2, piOpen},
      {AcSave2, piSaveAs},
      {FilePrint, piPrint},
      {AcRunScript, piInstallFirmware},
      {ResetAct, piReboot},
      {AcStop, piStopFirmwareIdle},
      {AcGoOffline, piGoOffline},
      {Backup, piSaveImage},
      {Restore, piLoadImage},
      {MotorWizardAct, piMotorWizard},
      {ShowCtrlPnl, piControlPanel},
      {ShowParameterService, piParameters},
      {ShowVariableService, piVariables},
      {StartOscilloscopeAct, piOscilloscope},
      {ShowMessageService, piMessages},
      {ShowErrorService, piError},
      {ShowCurveSector, piCurves},
      {ShowCommandTableService, piCommandTable},
      {ObjectInspectorAct, piObjectInspector},
  };
  for (const auto& [action, image] : images) action->SetImageIndex(image);
  ToolBar1 = new TToolBar(this);
  ToolBar1->SetImages(devices_.Model().Images());
  ToolBar1->SetParent(TopPanel);
  ToolBar1->SetAlign(alClient);
  // This button carries a click handler and no action, so it has no enabling rule and is not
  // offered to the current view.
  ToolButton1 = new TToolButton(this);
  ToolButton1->SetCaption("Hide Tree");
  ToolButton1->SetHint("Hide Tree");
  ToolButton1->SetImageIndex(piHideTree);
  ToolButton1->OnClick = [this](TComponent&) { HideTree(); };
  ToolButton1->SetParent(ToolBar1);
  AddButton(UpAct);
  AddSeparator();
  for (TAction* action : {AcOpen2, AcSave2, FilePrint}) AddButton(action);
  AddSeparator();
  AddButton(AcRunScript);
  AddSeparator();
  // The combo box takes its place between the separators by being parented at this point; moving
  // these lines moves the box.
  DeviceCbo = new TComboBox(this);
  DeviceCbo->SetWidth(145);
  DeviceCbo->SetParent(ToolBar1);
  DeviceCbo->OnChange = [this](TComponent&) { DeviceCboChange(); };
  AddSeparator();
  AddButton(ResetAct);
  AddButton(AcStop);
  AddSeparator();
  AddButton(AcGoOffline);
  AddSeparator();
  for (TAction* action : {Backup, Restore, MotorWizardAct}) AddButton(action);
  AddSeparator();
  for (TAction* action : {ShowCtrlPnl, ShowParameterService, ShowVariableService,
                          StartOscilloscopeAct, ShowMessageService, ShowErrorService,
                          ShowCurveSector, ShowCommandTableService}) {
    AddButton(action);
  }
  AddSeparator();
  AddButton(ObjectInspectorAct);
  AddSeparator();
}

// Builds the main menu and the tree's popup from the same action objects as the tool bar, so an
// action's state and caption are kept in one place. Menus without an action are kept in members,
// because UpdateMenuLanguage renames several of them later.
void TTreeAppForm::CreateMenus() {
  MainMenu1 = new TMainMenu(this);
  MainMenu1->Images = devices_.Model().Images();
  TMenuItem* items = &MainMenu1->Items();
  FileMenu = MakeMenu(items, "&File", "FileMenu");
  for (TAction* action : {LoginAct, CreateOfflineAct, ScanningAct, ETHScanningAct, LogoutAct,
                          AcOpen2, AcSave2, AcRunScript, InstallAndRestore}) {
    AddItem(FileMenu, action);
  }
  NewMenu = MakeMenu(FileMenu, "New", "NewMenu");
  NewMenu->SetVisible(!ZebEdition());
  AddItem(NewMenu, NewCommanderAct);
  AddItem(FileMenu, nullptr);
  AddItem(FileMenu, ExitAct);

  SearchMenu = MakeMenu(items, "&Search", "SearchMenu");
  AddItem(SearchMenu, FindAct);
  AddItem(SearchMenu, FindCapAct);

  ControllerMenu = MakeMenu(items, "&Controller", "ControllerMenu");
  AddItem(ControllerMenu, ResetAct);
  AddItem(ControllerMenu, AcStop);
  DownloadMenu = MakeMenu(ControllerMenu, "Download", "DownloadMenu");
  AddItem(DownloadMenu, SetupAct);
  AddItem(DownloadMenu, LoadMotDefAct);
  // This submenu is hidden; the raw data entry the user sees is ExportRawDataAct, added to the
  // Controller menu just below.
  TMenuItem* raw_data = MakeMenu(ControllerMenu, "Export Raw Data", "ExportRawDataMenu");
  raw_data->SetVisible(false);
  AddItem(raw_data, SaveParameterAct);
  AddItem(raw_data, SaveParameterChangesAct);
  for (TAction* action : {ExportRawDataAct, CreateUPIDList, Backup, Restore, MotorWizardAct}) {
    AddItem(ControllerMenu, action);
  }

  ServicesMenu = MakeMenu(items, "&Services", "ServicesMenu");
  for (TAction* action : {ShowCtrlPnl, ShowVariableService, StartOscilloscopeAct,
                          ShowMessageService, ShowErrorService, ShowCurveSector,
                          ShowParameterService, ShowCommandTableService}) {
    AddItem(ServicesMenu, action);
  }

  OptionsMenu = MakeMenu(items, "&Options", "OptionsMenu");
  AddItem(OptionsMenu, ShowCanManager);
  LanguageMenu = MakeMenu(OptionsMenu, "Language", "LanguageMenu");
  LanguageList = MakeMenu(LanguageMenu, "", "_LanguageList");
  UPIDDispModeMenu = MakeMenu(OptionsMenu, "UPID Display Mode", "UPIDDispModeMenu");
  AddItem(UPIDDispModeMenu, SetUPIDDispModeDecAct);
  AddItem(UPIDDispModeMenu, SetUPIDDispModeHexAct);
  RawDataDispModeMenu = MakeMenu(OptionsMenu, "Raw Data Display Mode", "RawDataDispModeMenu");
  AddItem(RawDataDispModeMenu, SetRawDataDispModeDecAct);
  AddItem(RawDataDispModeMenu, SetRawDataDispModeHexAct);
  UnitSystemMenu = MakeMenu(OptionsMenu, "Unit &System", "UnitSystemMenu");
  UnitSystemMenu->SetVisible(false);
  for (TAction* action : {SetMetricAct, SetSIAct, SetEnglishAct}) AddItem(UnitSystemMenu, action);
  RelParFilterModeMenu =
      MakeMenu(OptionsMenu, "Relevant Parameter Filter", "RelParFilterModeMenu");
  RelParFilterModeMenu->SetVisible(false);
  AddItem(RelParFilterModeMenu, RelParFilterEnabled);
  AddItem(RelParFilterModeMenu, RelParFilterDisabled);

  WindowMenu = MakeMenu(items, "&Window", "WindowMenu");
  FormList = MakeMenu(WindowMenu, "", "_FormList");
  ToolsMenu = MakeMenu(items, "&Tools", "ToolsMenu");
  ViewList = MakeMenu(ToolsMenu, "", "_ViewList");
  // These three have no caption and would show as blank entries, so they stay in their menus
  // unseen.
  for (TMenuItem* anchor : {LanguageList, FormList, ViewList}) anchor->SetVisible(false);
  // The top-level menus follow the order of their creation, so this call has to stay between Tools
  // and Help.
  CreateManualsMenu(items);

  HelpMenu = MakeMenu(items, "&Help", "HelpMenu");
  AboutItem = MakeMenu(HelpMenu, "&About...", "AboutItem");
  // The form pointer is read at the click, so the about box may be created after this menu.
  AboutItem->OnClick = [](TComponent&) {
    if (ProgramForms.AboutBoxForm) ProgramForms.AboutBoxForm->ShowModal();
  };
  AddItem(HelpMenu, ObjectInspectorAct);
  HomePageItem = MakeMenu(HelpMenu, "&Home Page", "HomePageItem");
  HomePageItem->OnClick = [](TComponent&) {
    OpenHomePage(MainForm ? MainForm->GetCompanyInfo("HomePage") : "");
  };
  SetMenu(MainMenu1);

  TreePopup = new TPopupMenu(this);
  TreePopup->Images = MainMenu1->Images;
  // The null entries need the cast: the element type of a braced list in a range-for is deduced,
  // and a bare nullptr next to TAction pointers would not compile.
  for (TAction* action : {LoginAct, CreateOfflineAct, ScanningAct, ETHScanningAct, LogoutAct,
                          static_cast<TAction*>(nullptr), AcOpen2, AcSave2,
                          static_cast<TAction*>(nullptr), AcRunScript}) {
    AddItem(&TreePopup->Items(), action);
  }
  MainTreeView->SetPopupMenu(TreePopup);
}

// Puts the captions into the language in force and can be run again whenever it changes. Menus and
// actions that are not in the two tables, such as Controller and Services, keep the captions they
// were made with.
void TTreeAppForm::UpdateMenuLanguage() {
  const std::string& language = ProgramLanguages.InfoSysLanguage;
  for (int i = 0; i < LanguageMenu->Count(); ++i) {
    TMenuItem* item = LanguageMenu->Items(i);
    // An entry's caption may contain an ampersand that marks its access key, so it is removed
    // before the comparison: "&English" matches "English".
    item->SetChecked(WithoutAmpersands(item->Caption()) == language);
  }
  const std::pair<TMenuItem*, const char*> menus[] = {
      {FileMenu, "MenuCap_File"},         {SearchMenu, "MenuCap_Search"},
      {OptionsMenu, "MenuCap_Options"},   {WindowMenu, "MenuCap_Window"},
      {ToolsMenu, "MenuCap_Tools"},       {ManualsMenu, "MenuCap_Manuals"},
      {HelpMenu, "MenuCap_Help"},         {NewMenu, "MenuCap_New"},
      {LanguageMenu, "MenuCap_Language"}, {UPIDDispModeMenu, "MenuCap_UPID_Display_Mode"},
      {RawDataDispModeMenu, "MenuCap_Raw_Data_Display_Mode"},
  };
  for (const auto& [menu, key] : menus) SetMenuText(*menu, key);
  // The decimal and hexadecimal entries of both display modes share their text keys, so one
  // translation serves two actions.
  const std::pair<TAction*, const char*> actions[] = {
      {LoginAct, "MenuCap_Login"},
      {AcRunScript, "MenuCap_Install_Firmware"},
      {LogoutAct, "MenuCap_Logout"},
      {ExitAct, "MenuCap_Exit"},
      {CreateOfflineAct, "MenuCap_CreateOffline"},
      {FindCapAct, "MenuCap_Find_Caption"},
      {FindAct, "MenuCap_Find_UPID"},
      {ShowCanManager, "MenuCap_CANVesk_Settings"},
      {SetUPIDDispModeHexAct, "MenuCap_Hexadecimal"},
      {SetUPIDDispModeDecAct, "MenuCap_Decimal"},
      {SetRawDataDispModeHexAct, "MenuCap_Hexadecimal"},
      {SetRawDataDispModeDecAct, "MenuCap_Decimal"},
      {ObjectInspectorAct, "MenuCap_Show_Object_Inspector"},
  };
  for (const auto& [action, key] : actions) SetMenuText(*action, key);
  // The translated text is followed by the program name: "Info" and a program called "Drive" give
  // "Info Drive". With no translation the caption "&About..." stays as it is.
  if (const std::string about = InfoSysText("MenuCap_About"); !about.empty()) {
    AboutItem->SetCaption(about + " " + (MainForm ? MainForm->GetProductInfo("ProgramName") : ""));
  }
  BuildDocumentsMenu();
}

// The marks are worked out from the stored mode, so a value other than "DEC" or "HEX" leaves both
// entries unchecked.
void TTreeAppForm::UpdateUPIDDispModeMenu() {
  SetUPIDDispModeDecAct->SetChecked(DisplayModes.UPIDDispMode == "DEC");
  SetUPIDDispModeHexAct->SetChecked(DisplayModes.UPIDDispMode == "HEX");
}

void TTreeAppForm::UpdateRawDataDispModeMenu() {
  SetRawDataDispModeDecAct->SetChecked(DisplayModes.RawDataDispMode == "DEC");
  SetRawDataDispModeHexAct->SetChecked(DisplayModes.RawDataDispMode == "HEX");
}

void TTreeAppForm::UpdateRelParFilterModeMenu() {
  RelParFilterDisabled->SetChecked(DisplayModes.RelParFilterMode == "Disabled");
  RelParFilterEnabled->SetChecked(DisplayModes.RelParFilterMode == "Enabled");
}

void TTreeAppForm::UpdateUnitSystemMenu() {
  // Asks for the system in force instead of taking the one requested, so a change that did not
  // take effect does not show as checked.
  const TUnitSystem system = CurrentUnitSystem();
  SetSIAct->SetChecked(system == usSI);
  SetMetricAct->SetChecked(system == usMetric);
  SetEnglishAct->SetChecked(system == usEnglish);
}

void TTreeAppForm::SetUnitSystem(TUnitSystem system) {
  // Without a unit manager nothing is changed, and the refresh below puts the marks back to the
  // system still in force.
  if (UnitManager) UnitManager->SetUnitSystem(system);
  UpdateUnitSystemMenu();
}

void TTreeAppForm::SetRelParFilterMode(const std::string& mode) {
  if (MainForm) {
    MainForm->SetRelParFilterMode(mode);
  } else {
    // The mode has to be stored, by either branch, before the loop below, because UpdateVisibility
    // takes no argument that would tell it the new mode.
    DisplayModes.RelParFilterMode = mode;
  }
  UpdateRelParFilterModeMenu();
  for (int32_t i = 0; i < devices_.GetDeviceCount(); ++i) {
    TDevice& device = devices_.GetDeviceAtIndex(i);
    // Devices without parameters are skipped by this test; the cast below is to a reference and
    // expects the service to be there.
    if (device.HasService("ParameterService")) {
      dynamic_cast<TParameterService&>(device.GetService("ParameterService")).UpdateVisibility();
    }
  }
}

void TTreeAppForm::Reboot() {
  if (MessageDlg("Do you really want to reboot the controller?", mtWarning, mbYes | mbCancel) !=
      mrYes) {
    return;
  }
  // The service is fetched after the question has been answered, so a device that has gone
  // meanwhile makes the command end without effect.
  if (TStatusService* status = StatusService()) status->ResetDevice();
}

void TTreeAppForm::StopFirmware() {
  TStatusService* status = StatusService();
  if (!status) return;
  // The question is asked while firmware is running. Otherwise the test short-circuits and the
  // stop request goes out at once; Cancel leaves the running firmware alone.
  if (status->FirmwareRunning() &&
      MessageDlg("Do you really want to stop the firmware?", mtWarning, mbYes | mbCancel) !=
          mrYes) {
    return;
  }
  status->StopFirmware();
}

}  // namespace tav
