/*
 * Builds the configurator window in code and wires its controls to the handlers that do the work.
 * The constructor creates actions first, then menus, tool bar, status bar and the panels, because
 * menus and buttons take their actions, and the table its popup menu, from members set earlier.
 * Handlers are lambdas that capture the window, and the service client reports through three of
 * them. Enabled states are not pushed: each action that depends on the device or the selection
 * tests it in its own OnUpdate. Closing runs through a query that can refuse, start a question and
 * be entered again later.
 */
#include "edition/forms/configurator/zeb_configurator_app_form.h"

#include <utility>

#include "device/devices/device.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/edition_shell.h"
#include "ui/keys.h"

namespace tav {

namespace {

// A caption label of the status area and the pages ends a gap short of the values, which a
// caption grown for its font keeps.
constexpr int kCaptionWidth = 160;
// Captions begin at 8 and are 160 wide, so they end at 168 and leave 12 pixels before the values.
constexpr int kValueLeft = 180;
// A label is 17 high, which leaves 5 pixels between lines. The command page adds 6 to the step
// because its edits are 23 high, which leaves the same 5.
constexpr int kRowHeight = 22;

// The height is fixed at 17, one line of text; a label that wraps has to be made taller by its
// caller afterwards, as the reason and message detail labels are.
TLabel* NewLabel(TComponent* owner, TWinControl* parent, const std::string& caption, int left,
                 int top, int width) {
  auto* label = new TLabel(owner);
  label->SetCaption(caption);
  label->SetBounds(left, top, width, 17);
  label->SetParent(parent);
  return label;
}

// A caption strip over an area.
TPanel* NewTitle(TComponent* owner, TWinControl* parent, const std::string& caption) {
  auto* title = new TPanel(owner);
  title->SetCaption(caption);
  title->SetHeight(22);
  title->SetAlign(alTop);
  title->BevelOuter = bvLowered;
  title->SetParent(parent);
  return title;
}

// The box has no caption of its own. Its text is a separate label, which the control area places
// 22 pixels to the right of the box.
TCheckBox* NewCheckBox(TComponent* owner, TWinControl* parent, int left, int top) {
  auto* box = new TCheckBox(owner);
  box->SetBounds(left, top, 17, 17);
  box->SetParent(parent);
  return box;
}

TButton* NewButton(TComponent* owner, TWinControl* parent, const std::string& caption, int left,
                   int top, int width) {
  auto* button = new TButton(owner);
  button->SetCaption(caption);
  button->SetBounds(left, top, width, 25);
  button->SetParent(parent);
  return button;
}

}  // namespace

TZebConfiguratorAppForm::TZebConfiguratorAppForm(TComponent* owner) : TForm(owner) {
  SetName("ZebConfiguratorAppForm");
  SetBounds(0, 0, 1100, 760);
  SetWindowState(wsMaximized);
  OwnTaskBarButton = true;
  // The order of the two Add calls matters: BuildStatusArea picks the error picture by index 0 and
  // the warning picture by index 1.
  message_images_ = new TImageList(this, 32, 32);
  message_images_->Add("dialog-error");
  message_images_->Add("dialog-warning");
  BuildActions();
  BuildMenus();
  ToolBar1 = new TToolBar(this);
  ToolBar1->SetHeight(30);
  ToolBar1->SetAlign(alTop);
  ToolBar1->SetParent(this);
  for (TAction* action : {LoadFromFileAct, SaveToFileAct, CutEntryAct, PasteEntry,
                          SaveToFlashAct, MotWizAct, IOWizAct, PIDSetupAct}) {
    auto* button = new TToolButton(this);
    button->SetAction(action);
    button->SetParent(ToolBar1);
  }
  StatusBar = new TStatusBar(this);
  StatusBar->AddPanel(150);
  StatusBar->AddPanel(120);
  StatusBar->AddPanel(50);
  StatusBar->SetAlign(alBottom);
  StatusBar->SetParent(this);

  MainPanel = new TPanel(this);
  MainPanel->SetName("MainPanel");
  MainPanel->SetAlign(alClient);
  MainPanel->BevelOuter = bvNone;
  // Hidden from the start, as is ServiceReasonPnl below. Both fill the same client area, so they
  // are meant to be shown in turn and not together.
  MainPanel->SetVisible(false);
  MainPanel->SetParent(this);
  auto* top = new TPanel(this);
  // The title takes 22 of the 206 pixels and leaves 184. The lowest content, the message details,
  // ends at 48 + 110 = 158, so a further status row of 22 would still just fit.
  top->SetHeight(206);
  top->SetAlign(alTop);
  top->BevelOuter = bvNone;
  top->SetParent(MainPanel);
  BuildStatusArea(top);
  BuildControlArea(top);
  BuildPages(MainPanel);
  BuildTable(MainPanel);
  ServiceReasonPnl = new TPanel(this);
  ServiceReasonPnl->SetName("ServiceReasonPnl");
  ServiceReasonPnl->SetAlign(alClient);
  ServiceReasonPnl->BevelOuter = bvNone;
  ServiceReasonPnl->SetVisible(false);
  ServiceReasonPnl->SetParent(this);
  ServiceReasonLbl = NewLabel(this, ServiceReasonPnl, "", 24, 24, 640);
  ServiceReasonLbl->WordWrap = true;
  ServiceReasonLbl->Layout = tlTop;
  ServiceReasonLbl->SetHeight(80);

  Timer1 = new TTimer(this);
  // Both timers are created disabled, so neither handler runs until a jog or a message switches
  // its timer on.
  Timer1->SetEnabled(false);
  Timer1->SetInterval(kJogInterval);
  Timer1->OnTimer = [this](TComponent&) { Timer1OnTimer(); };
  BlinkTimer = new TTimer(this);
  BlinkTimer->SetEnabled(false);
  BlinkTimer->SetInterval(kBlinkInterval);
  BlinkTimer->OnTimer = [this](TComponent&) { BlinkTimerOnTimer(); };

  client_.OnUpdate = [this](TServiceClient&) { UpdateFromService(); };
  // A request is answered with Release at once, without asking the user. The client comes in as
  // the argument, so this lambda needs no access to the window.
  client_.OnRequest = [](TServiceClient& client) { client.Release(); };
  client_.OnProviderGone = [this](TServiceClient&) { ForgetDevice(); };
  // The language list hangs under this window's menu item only while the window is active. The
  // texts are read again on each activation, so a language chosen while another window was active
  // shows up here.
  OnActivate = [this](TComponent&) {
    if (OnLanguageMenu) OnLanguageMenu(*LanguageMenuItem, true);
    UpdateLanguage();
  };
  // A jog normally ends with the mouse or key release on its button. A window that loses the focus
  // may not get that release, so the jog is stopped here, and for the same reason when the window
  // hides.
  OnDeactivate = [this](TComponent&) {
    StopJog();
    if (OnLanguageMenu) OnLanguageMenu(*LanguageMenuItem, false);
  };
  OnHide = [this](TComponent&) { StopJog(); };
  // Exit asks for the entries never written to the drive, then the position table window's
  // questions, as its own close does; a close that follows what an answer started asks no
  // question again.
  OnCloseQuery = [this](TComponent&, bool& can_close) {
    // leave_continues_ is used up by this one query. When it was not set, the close is a new
    // attempt to leave, and the question about unsent entries may be asked again.
    if (!std::exchange(leave_continues_, false)) unsent_answered_ = false;
    // The first operand lets one close pass with no questions. Otherwise the entries come first,
    // and the table window is asked only once they are let go. Example: entries are unsent, so the
    // query refuses; after the save Close enters it again and the table window asks; its
    // continuation sets leave_answered_ and closes, and the third query passes at once.
    can_close = std::exchange(leave_answered_, false) ||
                (UnsentEntriesLetGo([this] { Close(); }) && TableWindowLetsGo([this] {
                   leave_answered_ = true;
                   Close();
                 }));
  };
  OnClose = [this](TComponent&, TCloseAction&) {
    if (OnWindowClosed) OnWindowClosed(*this);
  };
  // Runs last, when all controls, menus and actions that carry texts exist.
  UpdateLanguage();
}

// The client's callbacks capture this window, so the connection is ended before any member is
// destroyed.
TZebConfiguratorAppForm::~TZebConfiguratorAppForm() { client_.Disconnect(); }

void TZebConfiguratorAppForm::BuildActions() {
  ActionList1 = new TActionList(this);
  // Passing nullptr gives an empty function, and OnExecute then stays unset. The callable is
  // copied into the handler, so it outlives this call.
  const auto add = [this](const char* caption, std::function<void()> execute) {
    auto* action = new TAction(ActionList1);
    action->SetCaption(caption);
    if (execute) action->OnExecute = [execute](TComponent&) { execute(); };
    return action;
  };
  // The action pointer is captured by value, because the handler runs long after this helper has
  // returned.
  const auto while_device = [this](TAction* action) {
    action->OnUpdate = [this, action](TComponent&) { action->SetEnabled(device_ != nullptr); };
  };
  // The drive's own actions need a started service and a drive that answers.
  const auto while_serving = [this](TAction* action) {
    action->OnUpdate = [this, action](TComponent&) { action->SetEnabled(Serving() && !DriveLost()); };
  };
  LoginAct = add("Login/Open Offline", [this] { LoginActExecute(); });
  // The exact opposite of the test for Logout, so of the two only one is enabled at a time.
  LoginAct->OnUpdate = [this](TComponent&) { LoginAct->SetEnabled(device_ == nullptr); };
  LogoutAct = add("Logout", [this] { LogoutActExecute(); });
  while_device(LogoutAct);
  RunScriptAct = add("Install Firmware ...", [this] { RunScriptExecute(); });
  ExitAct = add("Exit", [this] { Close(); });
  // EditionShell is tested when the action runs and not when it is built, so a shell that is set
  // later is still found and a missing one does nothing.
  RSVeskDebugAct = add("RSVesk Debug Window", [] {
    if (EditionShell) EditionShell->ShowDebugWindow();
  });
  ZebServiceToolAct = add("Service Tool", [] {
    if (EditionShell) EditionShell->ShowServiceTool();
  });
  SaveToFlashAct = add("Save Permanently", [this] { SaveToFlashActExecute(); });
  SaveToFlashAct->SetImageIndex(45);
  // This action has its own test because saving asks for Running() on top of a serving service,
  // which while_serving does not check.
  SaveToFlashAct->OnUpdate = [this](TComponent&) {
    SaveToFlashAct->SetEnabled(Serving() && Running());
  };
  MotWizAct = add("Setup...", [this] { MotWizActExecute(); });
  MotWizAct->SetImageIndex(33);
  while_serving(MotWizAct);
  IOWizAct = add("IO Setup", [] {});
  while_serving(IOWizAct);
  PIDSetupAct = add("Controller Setup", [] {});
  while_serving(PIDSetupAct);
  // Kept for their tool buttons; the edition gives them no work.
  LoadFromFileAct = add("Import", nullptr);
  SaveToFileAct = add("Export", nullptr);
  CutEntryAct = add("Cut", nullptr);
  CopyEntryAct = add("Copy", nullptr);
  PasteEntry = add("Paste", nullptr);
  // Disabled once and given no OnUpdate, so nothing in the action update turns them on again.
  for (TAction* idle : {LoadFromFileAct, SaveToFileAct, CutEntryAct, CopyEntryAct, PasteEntry}) {
    idle->SetEnabled(false);
  }
  DeleteEntryAct = add("Delete", [this] { DeleteEntryActExecute(); });
  DeleteEntryAct->ShortCut = VK_DELETE;
  // Reads ListView, which BuildTable creates much later in the constructor, so actions must not be
  // updated before construction has finished.
  DeleteEntryAct->OnUpdate = [this](TComponent&) {
    DeleteEntryAct->SetEnabled(ListView->SelCount() > 0 && !DriveLost());
  };
}

void TZebConfiguratorAppForm::BuildMenus() {
  MainMenu = new TMainMenu(this);
  // For entries without a shared action. Entries with one go through AddMenuItem.
  const auto item = [](TMenuItem& parent, const char* caption) {
    auto* created = new TMenuItem(&parent);
    created->SetCaption(caption);
    return created;
  };
  FileMenuItem = item(MainMenu->Items(), "&File");
  LoginMenuItem = AddMenuItem(*FileMenuItem, LoginAct);
  LogoutMenuItem = AddMenuItem(*FileMenuItem, LogoutAct);
  InstallFirmwareMenuItem = AddMenuItem(*FileMenuItem, RunScriptAct);
  AddMenuItem(*FileMenuItem, nullptr);
  ExitMenuItem = AddMenuItem(*FileMenuItem, ExitAct);
  ViewMenuItem = item(MainMenu->Items(), "&View");
  // Gets no handler and no children here; the main form attaches its language list through
  // OnLanguageMenu.
  LanguageMenuItem = item(*ViewMenuItem, "Language");
  ToolsMenuItem = item(MainMenu->Items(), "&Tools");
  AddMenuItem(*ToolsMenuItem, RSVeskDebugAct);
  item(*ToolsMenuItem, "CANVesk Manager")->OnClick = [](TComponent&) {
    if (EditionShell) EditionShell->ShowCanManager();
  };
  AddMenuItem(*ToolsMenuItem, ZebServiceToolAct);
  item(*ToolsMenuItem, "Zeb Configurator")->OnClick = [](TComponent&) {
    if (EditionShell) EditionShell->ShowZebAppForm();
  };
  item(*ToolsMenuItem, "Password Manager");
  DocItem = item(MainMenu->Items(), "&Manuals");
  HelpMenuItem = item(MainMenu->Items(), "&Help");
  AboutMenuItem = item(*HelpMenuItem, "&About");
  AboutMenuItem->OnClick = [](TComponent&) {
    if (EditionShell) EditionShell->ShowAbout();
  };
  SetMenu(MainMenu);
  // Must exist before BuildTable hands it to the list. It uses the same action as the Delete key,
  // so both follow one enabled state.
  ListViewPopUp = new TPopupMenu(this);
  AddMenuItem(ListViewPopUp->Items(), DeleteEntryAct);
}

void TZebConfiguratorAppForm::BuildStatusArea(TWinControl* parent) {
  auto* area = new TPanel(this);
  // The status side has a fixed width and the control side takes what is left. Values end at 340,
  // pictures start at 350 and the message text ends at 550, all within 560.
  area->SetWidth(560);
  area->SetAlign(alLeft);
  area->BevelOuter = bvNone;
  area->SetParent(parent);
  StatusTopPnl = NewTitle(this, area, "Status");
  Panel7 = new TPanel(this);
  Panel7->SetAlign(alClient);
  Panel7->SetParent(area);
  // Takes the two member pointers by reference, so one call creates and stores both labels. Row 6,
  // for example, lies at 8 + 6 * 22 = 140.
  const auto pair = [this](TLabel*& caption, TLabel*& value, const char* text, int row) {
    const int top = 8 + row * kRowHeight;
    caption = NewLabel(this, Panel7, text, 8, top, kCaptionWidth);
    value = NewLabel(this, Panel7, "", kValueLeft, top, 160);
  };
  pair(ActStateLbl, ActStateValueLbl, "Operating State:", 0);
  pair(HomedflagLbl, HomedflagValueLbl, "Motor Homed:", 1);
  pair(ActCmdLbl, ActCmdValueLbl, "Actual Command:", 2);
  pair(InPositionflagLbl, InPositionflagValueLbl, "In Target Position:", 3);
  pair(TargetPosLbl, TargetPosValueLbl, "Target Position:", 4);
  pair(DemPosLbl, DemPosValueLbl, "Demand Position:", 5);
  pair(ActPosLbl, ActPosValueLbl, "Actual Position:", 6);
  // All four pictures share one spot, so which one is seen depends on visibility alone. The two
  // made with index -1 refer to neither image of the list.
  const auto image = [this](int index) {
    auto* picture = new TImage(this);
    picture->SetImages(message_images_);
    picture->SetImageIndex(index);
    picture->SetBounds(350, 8, 32, 32);
    picture->SetVisible(false);
    picture->SetParent(Panel7);
    return picture;
  };
  ErrorImage = image(0);
  ErrorImage2 = image(-1);
  WarnImage = image(1);
  WarnImage2 = image(-1);
  StatusMsgLbl = NewLabel(this, Panel7, "", 390, 14, 160);
  StatusMsgLbl->SetVisible(false);
  // This is a copy of the label's font; the bold style reaches the label only through SetFont.
  TFont bold = StatusMsgLbl->Font();
  bold.Style |= fsBold;
  StatusMsgLbl->SetFont(bold);
  StatusMsgDetailsLbl = NewLabel(this, Panel7, "", 350, 48, 200);
  StatusMsgDetailsLbl->WordWrap = true;
  StatusMsgDetailsLbl->Layout = tlTop;
  // Repeats the position to replace the single-line height from NewLabel with 110, room for
  // several wrapped lines.
  StatusMsgDetailsLbl->SetBounds(350, 48, 200, 110);
  StatusMsgDetailsLbl->SetVisible(false);
}

void TZebConfiguratorAppForm::BuildControlArea(TWinControl* parent) {
  auto* area = new TPanel(this);
  area->SetAlign(alClient);
  area->BevelOuter = bvNone;
  area->SetParent(parent);
  CtrlTopPnl = NewTitle(this, area, "Control");
  CtrlPnl = new TPanel(this);
  CtrlPnl->SetAlign(alClient);
  CtrlPnl->SetParent(area);
  const auto radio = [this](const char* caption, int left) {
    auto* created = new TRadioButton(this);
    created->SetCaption(caption);
    created->SetBounds(left, 8, 200, 19);
    created->SetParent(CtrlPnl);
    created->OnClick = [this, created](TComponent&) { IntfSelRadioClick(*created); };
    return created;
  };
  PCControlRadio = radio("PC Control", 8);
  IOControlRadio = radio("IO Control", 250);
  // Creates a box and its label on one line and stores both through the references. The last line,
  // row 2, starts at 82 and ends at 99, clear of the jog buttons at 120.
  const auto line = [this](TCheckBox*& box, TLabel*& label, const char* caption, int left,
                           int row) {
    const int top = 38 + row * kRowHeight;
    box = NewCheckBox(this, CtrlPnl, left, top);
    label = NewLabel(this, CtrlPnl, caption, left + 22, top, 200);
  };
  line(EnableChk, PCEnableLbl, "Enable", 8, 0);
  line(HomeChk, PCHomeLbl, "Home", 8, 1);
  line(StopChk, PCStopLbl, "/Stop", 8, 2);
  line(IOEnableChk, IOEnableLbl, "Enable", 250, 0);
  line(IOHomeChk, IOHomeLbl, "Home", 250, 1);
  line(IOStopChk, IOStopLbl, "/Stop", 250, 2);
  EnableChk->OnClick = [this](TComponent&) { EnableChkClick(); };
  HomeChk->OnClick = [this](TComponent&) { HomeChkClick(); };
  StopChk->OnClick = [this](TComponent&) { StopChkClick(); };
  const std::pair<TCheckBox*, TLabel*> pc_lines[] = {
      {EnableChk, PCEnableLbl}, {HomeChk, PCHomeLbl}, {StopChk, PCStopLbl}};
  for (const auto& pc_line : pc_lines) {
    // The pointer is copied out because pc_lines is a local array; a handler that referred to
    // pc_line would outlive it.
    TCheckBox* box = pc_line.first;
    pc_line.second->OnClick = [box](TComponent&) { box->SetChecked(!box->Checked()); };
  }
  // These boxes only display the IO side. They cannot be clicked, and their labels get no toggle
  // handler either.
  for (TCheckBox* shown : {IOEnableChk, IOHomeChk, IOStopChk}) shown->SetEnabled(false);
  // The press passes the button on, since the four buttons share one handler that has to tell them
  // apart. The mouse release passes none. Buttons are 50 wide in steps of 56, hence 8, 64, 120 and
  // 176.
  const auto jog = [this](const char* caption, int left) {
    TButton* button = NewButton(this, CtrlPnl, caption, left, 120, 50);
    button->OnMouseDown = [this, button](TComponent&, TMouseButton, TShiftState, int, int) {
      JogBtnMouseDown(*button);
    };
    button->OnMouseUp = [this](TComponent&, TMouseButton, TShiftState, int, int) {
      JogBtnMouseUp();
    };
    button->OnKeyUp = [this, button](TComponent&, uint16_t& key, TShiftState) {
      JogBtnKeyUp(*button, key);
    };
    return button;
  };
  JogNNBtn = jog("--", 8);
  JogNBtn = jog("-", 64);
  JogPBtn = jog("+", 120);
  JogPPBtn = jog("++", 176);
}

void TZebConfiguratorAppForm::BuildPages(TWinControl* parent) {
  auto* area = new TPanel(this);
  area->SetHeight(250);
  area->SetAlign(alTop);
  area->BevelOuter = bvNone;
  area->SetParent(parent);
  ApplicationTopPnl = NewTitle(this, area, "Application Data");
  Setting = new TPageControl(this);
  Setting->SetName("Setting");
  Setting->SetAlign(alClient);
  Setting->SetParent(area);
  // Takes the focus off the control that had it, so that no field of the page just left goes on
  // receiving keys.
  Setting->OnChange = [this](TComponent&) { SetActiveControl(nullptr); };
  const auto page = [this](const char* caption) {
    auto* sheet = new TTabSheet(this);
    sheet->SetCaption(caption);
    sheet->SetPageControl(Setting);
    return sheet;
  };
  SettingsTabSheet = page("Base Setup");
  MotionTabSheet = page("Motion Data");
  // The tab is hidden but the page is still built, as is the IO page, so code that writes to their
  // labels finds them.
  MotionTabSheet->SetTabVisible(false);
  IOInterfaceTabSheet = page("IO Interface");
  IOInterfaceTabSheet->SetTabVisible(false);
  CmdTabSheet = page("Commands");
  SequencerTabSheet = page("Sequencer");
  // The three builders place their controls on the sheets, so the sheets have to be created first.
  BuildSetupPages();
  BuildCommandPage();
  BuildSequencerPage();
  Setting->SetActivePage(SettingsTabSheet);
}

void TZebConfiguratorAppForm::BuildSetupPages() {
  const auto pair = [this](TWinControl* page, TLabel*& caption, TLabel*& value, const char* text,
                           int row) {
    const int top = 10 + row * kRowHeight;
    caption = NewLabel(this, page, text, 8, top, kCaptionWidth);
    value = NewLabel(this, page, "", kValueLeft, top, 260);
  };
  pair(SettingsTabSheet, ActuatorLbl, ActuatorNameLbl, "Actuator:", 0);
  pair(SettingsTabSheet, ControllerLbl, ControllerTypeLbl, "Controller:", 1);
  pair(SettingsTabSheet, PowerSupplyLbl, PSUVoltageLbl, "Power Supply:", 2);
  pair(SettingsTabSheet, PayloadLbl, PayloadValueLbl, "Load Mass", 3);
  pair(SettingsTabSheet, OrientationLbl, OrientationValueLbl, "Orientation", 4);
  // The extra 3 centres the 17-high label on the 23-high edit: the edit starts at 120 and the
  // label at 123.
  AxisNameLbl = NewLabel(this, SettingsTabSheet, "Axis Name", 8, 10 + 5 * kRowHeight + 3,
                         kCaptionWidth);
  AxisNameEdt = new TEdit(this);
  AxisNameEdt->SetText("My Axis");
  AxisNameEdt->SetBounds(kValueLeft, 10 + 5 * kRowHeight, 260, 23);
  AxisNameEdt->SetParent(SettingsTabSheet);
  AxisNameEdt->OnExit = [this](TComponent&) { AxisNameEdtExit(); };
  AxisNameEdt->OnKeyPress = [this](TComponent&, char& key) { EditBoxKeyPress(key); };
  SetupBtn = NewButton(this, SettingsTabSheet, "Setup...", 470, 10, 100);
  // The button takes over MotWizAct, so it runs the same setup and is disabled whenever that
  // action is. BuildActions must have run by now.
  SetupBtn->SetAction(MotWizAct);

  pair(MotionTabSheet, MinPosLbl, MinPosValLbl, "Minimal Position:", 0);
  pair(MotionTabSheet, MaxPosLbl, MaxPosValLbl, "Maximal Position:", 1);
  pair(MotionTabSheet, MaxSpeedLbl, MaxVelValLbl, "Maximal Velocity:", 2);
  pair(MotionTabSheet, MaxAccLbl, MaxAccValLbl, "Maximal Acceleration:", 3);
  pair(MotionTabSheet, MaxForceLbl, MaxForceValLbl, "Maximal Press Force:", 4);

  const auto io = [this](int row, int width) {
    return NewLabel(this, IOInterfaceTabSheet, "", 8, 10 + row * kRowHeight, width);
  };
  IOIntfLbl1 = io(0, kCaptionWidth);
  // Only the first line has three value fields, side by side at 180, 340 and 500. The other lines
  // have a single field, 380 wide.
  IOIntfValueLbl1a = NewLabel(this, IOInterfaceTabSheet, "", kValueLeft, 10, 150);
  IOIntfValueLbl1b = NewLabel(this, IOInterfaceTabSheet, "", kValueLeft + 160, 10, 150);
  IOIntfValueLbl1c = NewLabel(this, IOInterfaceTabSheet, "", kValueLeft + 320, 10, 150);
  IOIntfLbl2 = io(1, kCaptionWidth);
  IOIntfLbl3 = io(2, kCaptionWidth);
  IOIntfLbl4 = io(3, kCaptionWidth);
  IOIntfLbl5 = io(4, kCaptionWidth);
  const auto value = [this](int row) {
    return NewLabel(this, IOInterfaceTabSheet, "", kValueLeft, 10 + row * kRowHeight, 380);
  };
  IOIntfValueLbl2 = value(1);
  IOIntfValueLbl3 = value(2);
  IOIntfValueLbl4 = value(3);
  IOIntfValueLbl5 = value(4);
  NewButton(this, IOInterfaceTabSheet, "Setup... ", 8, 10 + 5 * kRowHeight + 4, 100)
      ->SetEnabled(false);
}

void TZebConfiguratorAppForm::BuildCommandPage() {
  const auto edit = [this](int left, int top, int width) {
    auto* created = new TEdit(this);
    created->SetBounds(left, top, width, 23);
    created->SetParent(CmdTabSheet);
    created->OnKeyPress = [this](TComponent&, char& key) { EditBoxKeyPress(key); };
    return created;
  };
  CommandIDLbl = NewLabel(this, CmdTabSheet, "Command ID:", 8, 11, 110);
  CommandIDEdt = edit(120, 8, 50);
  // Shows the number only; it cannot be typed in.
  CommandIDEdt->SetEnabled(false);
  CommandIDSelLbl = NewLabel(this, CmdTabSheet, "Please select a command:", 180, 11, 300);
  CommandNameLbl = NewLabel(this, CmdTabSheet, "Name:", 8, 11 + kRowHeight + 6, 110);
  CommandNameEdt = edit(120, 8 + kRowHeight + 6, 150);
  CommandNameEdt->OnExit = [this](TComponent&) { CommandNameEdtExit(); };
  CommandTypeLbl = NewLabel(this, CmdTabSheet, "Type:", 290, 11 + kRowHeight + 6, 80);
  CommandTypeCbo = new TComboBox(this);
  CommandTypeCbo->SetBounds(375, 8 + kRowHeight + 6, 220, 23);
  CommandTypeCbo->SetParent(CmdTabSheet);
  CommandTypeCbo->OnChange = [this](TComponent&) { CommandTypeCboChange(); };
  for (int row = 0; row < kPageRows; ++row) {
    // The + 2 skips the ID line and the name and type line above. With a step of 28, row 0 starts
    // at 64 and row 4 at 176.
    const int top = 8 + (row + 2) * (kRowHeight + 6);
    ParLbl[row] = NewLabel(this, CmdTabSheet, "", 8, top + 3, 160);
    ParEdt[row] = edit(kValueLeft, top, 120);
    // The row is captured by value, so each field reports its own index; a reference would point
    // to a loop variable that is gone by then.
    ParEdt[row]->OnExit = [this, row](TComponent&) { ParEdtExit(row); };
    ParUnitLbl[row] = NewLabel(this, CmdTabSheet, "", kValueLeft + 126, top + 3, 80);
  }
  CmdStartBtn = NewButton(this, CmdTabSheet, "Start", 620, 8, 90);
  CmdStartBtn->OnClick = [this](TComponent&) { CmdStartBtnClick(); };
}

void TZebConfiguratorAppForm::BuildSequencerPage() {
  SequenceLbl = NewLabel(this, SequencerTabSheet, "Sequence:", 8, 13, kCaptionWidth);
  CmdSeqEdt = new TEdit(this);
  CmdSeqEdt->SetBounds(kValueLeft, 10, 300, 23);
  CmdSeqEdt->SetParent(SequencerTabSheet);
  CmdSeqEdt->OnExit = [this](TComponent&) { CmdSeqEdtExit(); };
  CmdSeqEdt->OnKeyPress = [this](TComponent&, char& key) { EditBoxKeyPress(key); };
  SeqExampleLbl =
      NewLabel(this, SequencerTabSheet, "e.g.: 2, p200,8,3,p100,1", kValueLeft, 36, 300);
  NoOfCyclesLbl = NewLabel(this, SequencerTabSheet, "Cycles to go", 8, 65, kCaptionWidth);
  NoOfCyclesEdt = new TSpinEdit(this);
  // Sets the limits before the value, so the start value of 1 is already within them.
  NoOfCyclesEdt->SetRange(1, 100);
  NoOfCyclesEdt->SetValue(1);
  NoOfCyclesEdt->SetBounds(kValueLeft, 62, 70, 23);
  NoOfCyclesEdt->SetParent(SequencerTabSheet);
  // Assigned after SetValue, so setting the start value does not run the handler.
  NoOfCyclesEdt->OnChange = [this](TComponent&) { NoOfCyclesEdtChange(); };
  // The value changes only by the arrows.
  NoOfCyclesEdt->OnEnter = [this](TComponent&) { SetActiveControl(nullptr); };
  SeqContChk = new TCheckBox(this);
  SeqContChk->SetCaption("Unlimited");
  SeqContChk->SetBounds(kValueLeft + 90, 64, 200, 19);
  SeqContChk->SetParent(SequencerTabSheet);
  SeqContChk->OnClick = [this](TComponent&) { SeqContChkClick(); };
  CycleTimeLbl = NewLabel(this, SequencerTabSheet, "Cycle Time:", 8, 95, kCaptionWidth);
  CycleTimeValueLbl = NewLabel(this, SequencerTabSheet, "", kValueLeft, 95, 150);
  SeqStartBtn = NewButton(this, SequencerTabSheet, "Start", 520, 10, 90);
  SeqStartBtn->OnClick = [this](TComponent&) { SeqStartBtnClick(); };
  SeqStopBtn = NewButton(this, SequencerTabSheet, "Stop", 520, 42, 90);
  SeqStopBtn->OnClick = [this](TComponent&) { SeqStopBtnClick(); };
}

void TZebConfiguratorAppForm::BuildTable(TWinControl* parent) {
  ZebTablePnl = new TPanel(this);
  ZebTablePnl->SetAlign(alClient);
  ZebTablePnl->BevelOuter = bvNone;
  ZebTablePnl->SetParent(parent);
  ZebTableTopPnl = NewTitle(this, ZebTablePnl, "Zeb Table");
  ListView = new TListView(this);
  ListView->SetName("ListView");
  ListView->SetAlign(alClient);
  ListView->SetParent(ZebTablePnl);
  ListView->MultiSelect = true;
  ListView->SetPopupMenu(ListViewPopUp);
  // Without a shell the list simply has no pictures. The markers for the actual command are images
  // of this shared list.
  if (EditionShell) ListView->SetSmallImages(EditionShell->Images());
  ListView->AddColumn("ID", TListColumn::kFitWidth);
  ListView->AddColumn("Name", 100);
  ListView->AddColumn("Type", 150);
  // Parameters 5 to 8 get columns of width 0: present but not seen. With ID, Name and Type in
  // front, parameter n is in column 2 + n counted from 0, so parameter 5 is in column 7.
  for (int column = 1; column <= 8; ++column) {
    ListView->AddColumn("Par " + std::to_string(column), column <= 4 ? 150 : 0);
  }
  // The event's item and state are ignored; the handler takes no arguments and has to read the
  // selection itself, which suits a list where several rows can be selected.
  ListView->OnSelectItem = [this](TComponent&, TListItem*, bool) { SelectTableEntry(); };
}

}  // namespace tav
