/*
 * Builds the configurator's main window in code and keeps its texts in the chosen language. The
 * constructor makes the actions first, then the menus, tool bar and panels that use them, and
 * binds the service clients' events to the window's refresh methods. Controls with a translated
 * text enter a setter and a language key in captioned_ as they are made. UpdateCaptions() runs
 * through that list, at the end of construction and after each language choice. Clicks in the
 * control and sequencer areas meet in ChangeCtrlWord().
 */
#include "edition/forms/table/zeb_app_form.h"

#include <algorithm>
#include <string>
#include <utility>

#include "edition/edition_shell.h"
#include "edition/forms/table/cmd_line_header.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/zeb_about_form.h"
#include "edition/forms/setup/zeb_teach_form.h"
#include "edition/limits/zeb_checks.h"
#include "data/units/unit_manager.h"
#include "device/devices/device_manager.h"
#include "device/model/program_images.h"
#include "edition/manager/zeb_manager.h"
#include "edition/service/zeb_service.h"
#include "runtime/exception.h"
#include "script/composites/sl_dictionary.h"
#include "script/tasks/script_task_interface.h"
#include "ui/keys.h"

namespace tav {

namespace {

// The status and control panels share this height. kStatusWidth is also the left edge of the
// control panel, so the two stand side by side.
constexpr int kTopHeight = 240;
constexpr int kStatusWidth = 330;
constexpr int kControlWidth = 190;

// The language's text of a key; empty for a key the language lacks, so that a short language
// file leaves captions empty rather than the window unusable.
const std::string& TextOf(const TSLDictionary* texts, const std::string& key) {
  static const std::string kNone;
  if (!texts || !texts->Exists(key)) return kNone;
  // One buffer per thread holds the last text found. The returned reference changes with the next
  // call that finds a key, so a caller that needs two texts at once has to copy the first.
  static thread_local std::string text;
  text = texts->GetString(key);
  return text;
}

// The list owns the action. With a predicate, the action's enabled state is worked out afresh at
// each OnUpdate; without one, the action is left enabled as made.
TAction* NewAction(TActionList* list, std::function<void()> execute,
                   std::function<bool()> enabled = {}) {
  auto* action = new TAction(list);
  action->OnExecute = [execute = std::move(execute)](TComponent&) { execute(); };
  if (enabled) {
    // The action may be captured as a plain pointer because the handler is stored in that same
    // action and goes with it.
    action->OnUpdate = [action, enabled = std::move(enabled)](TComponent&) {
      action->SetEnabled(enabled());
    };
  }
  return action;
}

}  // namespace

TZebAppForm::TZebAppForm(TComponent* owner, TDeviceManager& devices)
    : TForm(owner), devices_(devices) {
  SetName("ZebAppForm");
  SetCaption("Zeb Configurator");
  SetClientSize(800, 640);
  OwnTaskBarButton = true;
  // Menus and tool buttons take the action pointers, so the actions must exist before either is
  // made.
  CreateActions();
  CreateMenus();
  ToolBar = new TToolBar(this);
  ToolBar->SetParent(this);
  // EditionShell may be null; the window then works without pictures.
  if (EditionShell) ToolBar->SetImages(EditionShell->Images());
  const std::pair<TAction*, TProgramImage> buttons[] = {
      {PrintAct, piPrint},      {SaveToFileAct, piSaveAs},       {LoadFromFile, piOpen},
      {ActSaveToRom, piSaveImage}, {SetupAct, piInstallFirmware}, {ResetAct, piReboot}};
  for (const auto& [action, image] : buttons) {
    action->SetImageIndex(image);
    auto* button = new TToolButton(ToolBar);
    button->SetAction(action);
    button->SetParent(ToolBar);
  }
  // This hint is fixed text. UpdateCaptions() translates the hints of the other five tool bar
  // actions but not this one.
  ResetAct->SetHint("Reset Device");
  SetupAct->SetVisible(false);
  StatusBar = new TStatusBar(this);
  StatusBar->SetParent(this);
  for (int width : {150, 120, 50}) StatusBar->AddPanel(width);
  StatusBar->SetPanelText(0, "Connection");
  StatusBar->SetPanelText(1, "Running");
  auto* top = new TPanel(this);
  top->BevelOuter = bvNone;
  top->SetAlign(alTop);
  top->SetBounds(0, 0, 800, kTopHeight);
  top->SetParent(this);
  // The creators leave their panel without a parent, and it is put into the top area here. Status
  // and control panel align left in this order, and the settings fill what remains.
  CreateStatusPanel();
  StatusPanel->SetParent(top);
  CreateControlPanel();
  ControlPanel->SetParent(top);
  ControlPanel->SetEnabled(false);  // until a drive is bound
  CreateSettingPages();
  MainConfigPanel->SetParent(top);
  CreateTablePanel();
  AboutForm = new TZebAboutForm(this);
  TeachForm = new TZebTeachForm(this);
  BindSettingEdits();
  OnShow = [this](TComponent&) {
    answered_ = {};  // a close that went through asks again once the window shows again
    // Read at each show, so that the ticks match the unit system in force even if it changed while
    // the window was hidden.
    const bool imperial = CurrentUnitSystem() == usImperial;
    MConfig21->SetChecked(!imperial);
    MConfig22->SetChecked(imperial);
  };
  // Shown again, the window tells again why it shows no drive.
  OnHide = [this](TComponent&) { told_refused_device_.clear(); };
  OnCloseQuery = [this](TComponent&, bool& can_close) { FormCloseQuery(can_close); };
  // The link display needs a bound service, but the operating state is stepped on each update,
  // with or without one.
  status_client_.OnUpdate = [this](TServiceClient&) {
    if (service_) ShowDriveLink();
    OpStateStep();
  };
  table_client_.OnUpdate = [this](TServiceClient&) { StatusRefresh(); };
  module_client_.OnNotify = [this](TDeviceService*, TServiceClient&) { ExportDone(); };
  CreateSetupDialogs();
  // Comes last because it ends in UpdateCaptions(), which writes to the controls made above. A
  // caption registered later would stay untranslated until the next language choice.
  BuildLanguageMenu();
}

// The clients' handlers capture this window. Disconnecting first keeps an update from reaching it
// while its members are being destroyed.
TZebAppForm::~TZebAppForm() {
  table_client_.Disconnect();
  parameter_client_.Disconnect();
  status_client_.Disconnect();
  module_client_.Disconnect();
}

// The result refers to the shared buffer of TextOf(), so use or copy it before asking for the next
// text.
const std::string& TZebAppForm::Text(const std::string& key) const {
  return TextOf(texts_.Get(), key);
}

// The window owns the label whatever its parent is; the parent decides where it shows.
TLabel* TZebAppForm::NewLabel(TWinControl* parent, int left, int top, int width) {
  auto* label = new TLabel(this);
  label->SetBounds(left, top, width, 20);
  label->SetParent(parent);
  return label;
}

// The label stays empty until UpdateCaptions() finds the key. The setter holds a plain pointer, so
// the label must live as long as captioned_ is used.
TLabel* TZebAppForm::CaptionLabel(TWinControl* parent, int left, int top, const std::string& key,
                                  int width) {
  TLabel* label = NewLabel(parent, left, top, width);
  captioned_.emplace_back([label](const std::string& text) { label->SetCaption(text); }, key);
  return label;
}

TEdit* TZebAppForm::NewEdit(TWinControl* parent, int left, int top, int width) {
  auto* edit = new TEdit(this);
  edit->SetBounds(left, top, width, 21);
  edit->SetParent(parent);
  return edit;
}

void TZebAppForm::CreateActions() {
  ActionList = new TActionList(this);
  if (EditionShell) ActionList->Images = EditionShell->Images();
  // Login and firmware download are offered only while no device is listed.
  const auto no_device = [this] { return devices_.GetDeviceCount() == 0; };
  // Used by the actions that work on a connected drive: a service and its parameter service must
  // be there and the drive online.
  const auto bound_online = [this] { return service_ && ParameterService() && Online(); };
  // Starting counts as well as started here, but the firmware must be running. The module change
  // and the setup actions hang on this.
  const auto table_running = [this] {
    return service_ &&
           (service_->GetServiceStatus() == ssStarting ||
            service_->GetServiceStatus() == ssStarted) &&
           FirmwareRunning();
  };
  LoginAct = NewAction(ActionList, [this] { Login(); }, no_device);
  // Stricter than table_running as to the service: one that is still starting cannot be logged out
  // yet.
  LogoutAct = NewAction(ActionList, [this] { Logout(); }, [this] {
    return service_ && Online() && service_->GetServiceStatus() == ssStarted;
  });
  CloseAct = NewAction(ActionList, [this] { Close(); });
  SaveToFileAct = NewAction(ActionList, [this] { SaveToFile(); }, bound_online);
  LoadFromFile = NewAction(ActionList, [this] { LoadConfiguration(); }, bound_online);
  ActSaveToRom = NewAction(ActionList, [this] { SaveToRom(); }, bound_online);
  SetupAct = NewAction(ActionList, [this] { InstallFirmware(); }, bound_online);
  PrintAct = NewAction(ActionList, [this] { Print(); }, bound_online);
  ResetAct = NewAction(ActionList, [this] { Reset(); }, bound_online);
  AboutBoxAct = NewAction(ActionList, [this] {
    // The language may have changed since the box was last shown, so its texts are renewed before
    // each display.
    if (texts_) AboutForm->UpdateLanguage(*texts_);
    AboutForm->ShowModal();
  });
  DownloadFirmwareAct = NewAction(ActionList, [this] { DownloadFirmware(); }, no_device);
  ChangeModulAct = NewAction(ActionList, [this] { ChangeModule(); }, table_running);
  // Actuator, IO and RR setup share AskToStopFor() and differ in the state and the warning key
  // they pass. The PDI setup goes straight to ShowGains().
  ActuatorSetupAct = NewAction(
      ActionList, [this] { AskToStopFor(osActuatorStopping, "ActuatorSetupStopWarning"); },
      table_running);
  PDISetupAct = NewAction(ActionList, [this] { ShowGains(); }, table_running);
  IOSetupAct = NewAction(
      ActionList, [this] { AskToStopFor(osIOStopping, "IOSetupStopWarning"); }, table_running);
  RRSetupAct = NewAction(
      ActionList, [this] { AskToStopFor(osRRStopping, "RRSetupStopWarning"); }, table_running);
  ShowDebWnd = NewAction(ActionList, [] {
    if (EditionShell) EditionShell->ShowDebugWindow();
  });
}

void TZebAppForm::CreateMenus() {
  MainMenu = new TMainMenu(this);
  SetMenu(MainMenu);
  TMenuItem& root = MainMenu->Items();
  // For items without an action: the translated text goes to the item itself.
  const auto menu = [this](TMenuItem& parent, const std::string& key) {
    auto* item = new TMenuItem(&parent);
    captioned_.emplace_back([item](const std::string& text) { item->SetCaption(text); }, key);
    return item;
  };
  // For items with an action: the text is set on the action, which the item and a tool button may
  // share, so one entry in captioned_ serves both.
  const auto entry = [this](TMenuItem& parent, TAction* action, const std::string& key) {
    TMenuItem* item = AddMenuItem(parent, action);
    captioned_.emplace_back([action](const std::string& text) { action->SetCaption(text); }, key);
    return item;
  };
  MLogin = menu(root, "MLogin");
  entry(*MLogin, LoginAct, "MLogin1");
  entry(*MLogin, LogoutAct, "MLogin2");
  menu(*MLogin, "MLogin3")->SetVisible(false);  // work offline: no command
  entry(*MLogin, CloseAct, "MLogin4");
  MConfig = menu(root, "MConfig");
  // Stays empty here; BuildLanguageMenu() adds one item per language.
  MConfig1 = menu(*MConfig, "MConfig1");
  TMenuItem* units = menu(*MConfig, "MConfig2");
  MConfig21 = menu(*units, "MConfig21");
  // False selects metric and true imperial, matching the ticks set in OnShow.
  MConfig21->OnClick = [this](TComponent&) { SetUnitSystem(false); };
  MConfig22 = menu(*units, "MConfig22");
  MConfig22->OnClick = [this](TComponent&) { SetUnitSystem(true); };
  menu(*MConfig, "MConfig3")->SetVisible(false);
  TMenuItem* display = menu(*MConfig, "MConfig4");
  display->SetVisible(false);
  menu(*display, "MConfig41");
  menu(*display, "MConfig42");
  MCommissioning = menu(root, "MCommissioning");
  entry(*MCommissioning, DownloadFirmwareAct, "MFirmwareDownload");
  entry(*MCommissioning, ChangeModulAct, "MModuleChange");
  entry(*MCommissioning, ActuatorSetupAct, "MActuatorSetup");
  entry(*MCommissioning, PDISetupAct, "MPDISetup");
  entry(*MCommissioning, IOSetupAct, "MIOSetup");
  entry(*MCommissioning, RRSetupAct, "MRRSetup");
  // The debug menu has fixed texts and is not entered in captioned_, so a language change leaves
  // it alone.
  auto* debug = new TMenuItem(&root);
  debug->SetCaption("Debug");
  debug->SetVisible(false);
  AddMenuItem(*debug, ShowDebWnd)->SetCaption("Debug Window");
  ShowDebWnd->SetCaption("Debug Window");
  MHelp = menu(root, "MHelp");
  // This item and MHelp3 are not registered, because UpdateCaptions() joins their text with the
  // product name.
  MHelp1 = new TMenuItem(MHelp);
  MHelp1->SetVisible(false);
  menu(*MHelp, "MHelp2")->SetVisible(false);
  MHelp3 = AddMenuItem(*MHelp, AboutBoxAct);
}

// Lays out seven rows of title and value, 24 apart, with the message lines and pictures below
// them.
void TZebAppForm::CreateStatusPanel() {
  StatusPanel = new TGroupBox(this);
  StatusPanel->SetAlign(alLeft);
  StatusPanel->SetBounds(0, 0, kStatusWidth, kTopHeight);
  captioned_.emplace_back([this](const std::string& text) { StatusPanel->SetCaption(text); },
                          "StatWndTitle");
  // Keys and values are parallel arrays: entry i of one belongs to entry i of the other. A new row
  // needs both, and the loop's count of 7 with them. The last row stands at 26 + 6 * 24 = 170,
  // above the first message line at 194.
  const char* keys[] = {"ActState", "ActCmd", "ActPos", "DemPos", "TargetPos",
                        "InPositionflag", "Homedflag"};
  TLabel** values[] = {&ActStateValue, &ActCmdValue, &ActPosValue, &DemPosValue,
                       &TargetPosValue, &InPositionflagValue, &HomedflagValue};
  for (int i = 0; i < 7; ++i) {
    CaptionLabel(StatusPanel, 10, 26 + i * 24, keys[i], 120);
    *values[i] = NewLabel(StatusPanel, 135, 26 + i * 24, 185);
  }
  // Keeps the three position fields from looking like a reading before a value has been set.
  for (TLabel* value : {ActPosValue, DemPosValue, TargetPosValue}) {
    value->SetCaption("Not initialised");
  }
  InfoType = NewLabel(StatusPanel, 40, 194, 280);
  UserInfo = NewLabel(StatusPanel, 40, 214, 280);
  // All four pictures take the same spot and start hidden, so one must be hidden before another is
  // shown, or they overlap.
  const auto picture = [this](int index) {
    auto* image = new TImage(this);
    image->SetBounds(10, 196, 24, 24);
    if (EditionShell) image->SetImages(EditionShell->Images());
    image->SetImageIndex(index);
    image->SetVisible(false);
    image->SetParent(StatusPanel);
    return image;
  };
  WarnImage = picture(0);
  WarnImage2 = picture(1);
  ErrorImage = picture(2);
  ErrorImage2 = picture(3);
}

void TZebAppForm::CreateControlPanel() {
  ControlPanel = new TGroupBox(this);
  ControlPanel->SetAlign(alLeft);
  ControlPanel->SetBounds(kStatusWidth, 0, kControlWidth, kTopHeight);
  captioned_.emplace_back([this](const std::string& text) { ControlPanel->SetCaption(text); },
                          "CtrlWndTitle");
  // A click passes no sender on, as with the check boxes; the sequencer's buttons pass themselves.
  const auto radio = [this](int top, const std::string& key) {
    auto* button = new TRadioButton(this);
    button->SetBounds(10, top, 170, 19);
    button->SetParent(ControlPanel);
    button->OnClick = [this](TComponent&) { ChangeCtrlWord(nullptr); };
    captioned_.emplace_back([button](const std::string& text) { button->SetCaption(text); }, key);
    return button;
  };
  // With monitor set, the box is a disabled indicator: narrow, without click handler or caption,
  // and its key is not used. Otherwise it is a request the user can click.
  const auto check = [this](int left, int top, const std::string& key, bool monitor) {
    auto* box = new TCheckBox(this);
    box->SetBounds(left, top, monitor ? 19 : 100, 19);
    box->SetParent(ControlPanel);
    if (monitor) {
      box->SetEnabled(false);
    } else {
      box->OnClick = [this](TComponent&) { ChangeCtrlWord(nullptr); };
      captioned_.emplace_back([box](const std::string& text) { box->SetCaption(text); }, key);
    }
    return box;
  };
  PCControlRadio = radio(24, "PCControl");
  IOControlRadio = radio(46, "IOControl");
  EnableChk = check(10, 80, "EnableReq", false);
  HomeChk = check(10, 104, "HomeReq", false);
  StopChk = check(10, 128, "StopReq", false);
  IOEnableChk = check(120, 80, "", true);
  IOHomeChk = check(120, 104, "", true);
  IOStopChk = check(120, 128, "", true);
  const char* monitor_keys[] = {"EnableReq", "HomeReq", "StopReq"};
  // The indicators have no text of their own, so labels beside them repeat the request keys. Their
  // tops of 81, 105 and 129 follow the boxes at 80, 104 and 128.
  for (int i = 0; i < 3; ++i) IOInputLabels[i] = CaptionLabel(ControlPanel, 142, 81 + i * 24,
                                                           monitor_keys[i], 45);
  // These texts show until a language supplies the key; UpdateCaptions() leaves them in place when
  // it does not.
  EnableChk->SetCaption("Enable");
  HomeChk->SetCaption("Home");
  StopChk->SetCaption("/Stop");
  PCControlRadio->SetCaption("PC Control");
  IOControlRadio->SetCaption("IO Control");
}

// Makes the settings, limits and sequencer pages. MainConfigPanel has no parent yet when this
// returns; the constructor gives it one.
void TZebAppForm::CreateSettingPages() {
  MainConfigPanel = new TPanel(this);
  MainConfigPanel->BevelOuter = bvNone;
  MainConfigPanel->SetAlign(alClient);
  Setting = new TPageControl(this);
  Setting->SetAlign(alClient);
  Setting->SetParent(MainConfigPanel);
  const auto page = [this](const std::string& key) {
    auto* sheet = new TTabSheet(this);
    sheet->SetPageControl(Setting);
    captioned_.emplace_back([sheet](const std::string& text) { sheet->SetCaption(text); }, key);
    return sheet;
  };
  TTabSheet* settings = page("SettingsTitle");
  SettingsPage = settings;
  // Key i names the edit at index i of the array below, so the order of both must agree. Rows
  // stand 25 apart, from top 8 to 8 + 6 * 25 = 158.
  const char* keys[] = {"AxisName", "SelModule", "SelController", "SelVoltage",
                        "Payload",  "SelOrient", "ExtForce"};
  TEdit** edits[] = {&AxisNameEdt,  &ModTypeEdt,  &RuvTypeEdt,  &VoltageValue,
                     &GlobPayloadVal, &OrientValue, &ExtForceValue};
  for (int i = 0; i < 7; ++i) {
    CaptionLabel(settings, 8, 9 + i * 25, keys[i], 125);
    *edits[i] = NewEdit(settings, 140, 8 + i * 25, 140);
  }
  AxisNameEdt->SetText("My Axis");
  // Module and controller type are display fields: the program fills them and the user cannot type
  // in them.
  ModTypeEdt->SetReadOnly(true);
  RuvTypeEdt->SetReadOnly(true);

  TTabSheet* limits = page("Limits");
  // Parallel to limit_values in the same way. The four rows stand at 10, 32, 54 and 76, leaving
  // room for the two notes from 110 on.
  const char* limit_keys[] = {"MaxPos", "MaxSpeed", "MaxAcc", "MaxForce"};
  TLabel** limit_values[] = {&MaxPosVal, &MaxSpeedVal, &MaxAccVal, &MaxForceVal};
  for (int i = 0; i < 4; ++i) {
    CaptionLabel(limits, 8, 10 + i * 22, limit_keys[i], 120);
    *limit_values[i] = NewLabel(limits, 130, 10 + i * 22, 140);
  }
  LimitsInfo1 = CaptionLabel(limits, 8, 110, "LimitsInfo1", 260);
  LimitsInfo2 = CaptionLabel(limits, 8, 128, "LimitsInfo2", 260);

  TTabSheet* sequencer = page("SequencerTitle");
  SequencerPage = sequencer;
  CaptionLabel(sequencer, 8, 10, "Sequence", 100);
  CmdSeqEdt = NewEdit(sequencer, 110, 8, 160);
  CmdSeqEdt->OnExit = [this](TComponent&) { CmdSeqEdtExit(); };
  // Return ends the input by taking the focus away, which fires OnExit, so that typing Return and
  // leaving the field both go through CmdSeqEdtExit(). Setting key to 0 marks the key as used.
  CmdSeqEdt->OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState) {
    if (key != VK_RETURN) return;
    key = 0;
    SetActiveControl(nullptr);
  };
  // The example is set at once and stays if the language has no "SequenceExample".
  CaptionLabel(sequencer, 110, 32, "SequenceExample", 160)->SetCaption("e.g.: 2, p200,8,3,p100,1");
  CaptionLabel(sequencer, 8, 60, "AutoCycles", 100);
  NoOfCyclesEdt = new TSpinEdit(this);
  NoOfCyclesEdt->SetBounds(110, 58, 60, 21);
  // The range is set before the value, so that 1 is checked against the final limits of 1 to 100.
  NoOfCyclesEdt->SetRange(1, 100);
  NoOfCyclesEdt->SetValue(1);
  NoOfCyclesEdt->SetParent(sequencer);
  SeqContChk = new TCheckBox(this);
  SeqContChk->SetBounds(180, 60, 100, 19);
  SeqContChk->SetCaption("Unlimited");
  SeqContChk->SetParent(sequencer);
  SeqContChk->OnClick = [this](TComponent&) { ChangeCtrlWord(nullptr); };
  captioned_.emplace_back([this](const std::string& text) { SeqContChk->SetCaption(text); },
                          "ConMode");
  // Start and stop share one handler. The button hands itself over so that ChangeCtrlWord() can
  // tell which of them was pressed.
  const auto button = [this, sequencer](int left, const std::string& key) {
    auto* b = new TButton(this);
    b->SetBounds(left, 92, 75, 25);
    b->SetParent(sequencer);
    b->OnClick = [this, b](TComponent&) { ChangeCtrlWord(b); };
    captioned_.emplace_back([b](const std::string& text) { b->SetCaption(text); }, key);
    return b;
  };
  SeqStartBtn = button(110, "AutoStartButton");
  SeqStartBtn->SetCaption("Start");
  SeqStopBtn = button(195, "AutoStopButton");
  SeqStopBtn->SetCaption("Stop");
  CaptionLabel(sequencer, 8, 130, "CycleTime", 100);
  CycleTimeValueLbl = NewLabel(sequencer, 110, 130, 120);
  CycleTimeValueLbl->SetCaption("0 ms");
}

// Makes the empty frame of the table: a title bar and a page control for the command groups. Needs
// CreateSettingPages() to have run, because it also hides MainConfigPanel, which is made there.
void TZebAppForm::CreateTablePanel() {
  ZebTablePnl = new TPanel(this);
  ZebTablePnl->BevelOuter = bvNone;
  ZebTablePnl->SetAlign(alClient);
  ZebTablePnl->SetParent(this);
  TableTitlePnl = new TPanel(this);
  TableTitlePnl->SetAlign(alTop);
  TableTitlePnl->SetBounds(0, 0, 800, 22);
  TableTitlePnl->SetCaption("Zeb Table");
  TableTitlePnl->SetParent(ZebTablePnl);
  captioned_.emplace_back([this](const std::string& text) { TableTitlePnl->SetCaption(text); },
                          "TableHeader");
  CmdPanel = new TPanel(this);
  CmdPanel->BevelOuter = bvNone;
  CmdPanel->SetAlign(alClient);
  CmdPanel->SetParent(ZebTablePnl);
  CmdGroupPageControl = new TPageControl(this);
  CmdGroupPageControl->ScrollTabs = true;  // 32 groups
  CmdGroupPageControl->MakesPagesOnDemand = true;  // of like rows
  CmdGroupPageControl->SetAlign(alClient);
  CmdGroupPageControl->SetParent(CmdPanel);
  // The table and the settings both start hidden, so the window opens with just the status and
  // control panels in use.
  ZebTablePnl->SetVisible(false);
  MainConfigPanel->SetVisible(false);
}

void TZebAppForm::BuildLanguageMenu() {
  // Without a manager there are no languages, and the controls keep the texts given to them at
  // creation.
  if (!ZebManager) return;
  for (int32_t i = 0; i < ZebManager->GetLanguageCount(); ++i) {
    const TSLDictionary& language = ZebManager->GetLanguage(i);
    if (!language.Exists("LanguageName")) {
      // A language without a name could be neither listed nor chosen. As this runs in the
      // constructor, the window is then not created.
      throw Exception("Corrupt Language DefFile: No LanguageName found");
    }
    auto* item = new TMenuItem(MConfig1);
    item->SetCaption(language.GetString("LanguageName"));
    item->SetChecked(item->Caption() == ZebManager->Language());
    item->OnClick = [this, item](TComponent&) { LangMenuClick(*item); };
  }
  // The result may be null when the set language has no definition; UpdateCaptions() then returns
  // without changing a text.
  texts_ = ZebManager->FindLanguage(ZebManager->Language());
  UpdateCaptions();
}

// Switches the language: clears the ticks, tells the manager, fetches the texts and rewrites the
// captions.
void TZebAppForm::LangMenuClick(TMenuItem& item) {
  for (int i = 0; i < MConfig1->Count(); ++i) MConfig1->Items(i)->SetChecked(false);
  std::string language = item.Caption();
  // A menu caption may carry '&' as the mark of its shortcut letter, which is not part of the
  // name: "&English" has to be looked up as "English".
  std::erase(language, '&');
  ZebManager->SetLanguage(language);
  texts_ = ZebManager->FindLanguage(language);
  if (!texts_) throw Exception("Selected Language not defined");
  // The tick is set only after the texts were found, so it stands for a language that is really in
  // use.
  item.SetChecked(true);
  UpdateCaptions();
}

// Writes the current language's texts to everything in captioned_, then to what needs a composed
// text: help items, hints, group tabs, column headers and row buttons. Call it again after the
// language changes or pages and rows are made.
void TZebAppForm::UpdateCaptions() {
  if (!texts_) return;
  for (const auto& [set_caption, key] : captioned_) {
    // The test keeps a built-in text when the language lacks the key; Text() alone would give an
    // empty one.
    if (texts_->Exists(key)) set_caption(Text(key));
  }
  const TSLDictionary* products = ZebManager ? ZebManager->ProductInfos() : nullptr;
  // The product name is optional; without it the help captions are built around an empty string.
  const std::string product =
      products && products->Exists("ProductName") ? products->GetString("ProductName") : "";
  MHelp1->SetCaption(product + " " + Text("MHelp1"));
  AboutBoxAct->SetCaption(Text("MHelp3") + " " + product);
  SaveToFileAct->SetHint(Text("SaveFile"));
  LoadFromFile->SetHint(Text("OpenFile"));
  ActSaveToRom->SetHint(Text("SaveRom"));
  SetupAct->SetHint(Text("LoadPro"));
  PrintAct->SetHint(Text("Print"));
  // headers_ must hold an entry for each page, as both are read with the same index.
  for (size_t group = 0; group < group_pages_.size(); ++group) {
    headers_[group]->UpdateCaptions(*texts_);
    // Groups count from 0 but rows from 1: group 0 starts at row 1 and ends at kRowsPerGroup,
    // group 1 starts at kRowsPerGroup + 1.
    const int first = static_cast<int>(group) * kRowsPerGroup + 1;
    group_pages_[group]->SetCaption(std::to_string(first) + ".." +
                                    std::to_string(first + kRowsPerGroup - 1) + " (" +
                                    Text("Group") + " " + std::to_string(group) + ")");
  }
  // A table without group pages still has one header, which the loop above does not reach.
  if (group_pages_.empty() && !headers_.empty()) headers_[0]->UpdateCaptions(*texts_);
  // The button texts depend on the type selected in each row, so the rows look them up themselves.
  for (TCmdLineView* row : rows_) row->UpdateButtonCaptions(*texts_);
}

}  // namespace tav
