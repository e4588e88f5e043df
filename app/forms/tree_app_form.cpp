/*
 * Ties the tree's selection to the view, the status connection and the device combo box. A change
 * in the tree reaches EntryChanged, which drops an entry that has gone and passes a new one to
 * SelectEntry; that hides the old view, shows the new one and connects to the device's status
 * service. The combo box works the other way round: it builds a path and selects it in the tree.
 * HideView must run while current_entry_ still names the old view's entry, because it may hand
 * data to that entry. Devices are remembered by name and looked up on each use.
 */
#include "app/forms/tree_app_form.h"

#include <string>
#include <utility>

#include "app/forms/main_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/status/status_service.h"
#include "device/views/application_view.h"
#include "device/views/application_view_factory.h"
#include "runtime/text/format.h"
#include "ui/application.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/keys.h"

namespace tav {

namespace {

// A colon and two backslashes, three characters in all, stand between the root and the device in a
// path; further levels are parted by one backslash.
constexpr char kRootSeparator[] = ":\\\\";
constexpr uint16_t kF2 = VK_F1 + 1;
constexpr int kViewColumns = 80;  // the least width beside the tree, in characters

}  // namespace

TTreeAppForm::TTreeAppForm(TComponent* owner, TDeviceManager& devices)
    : TForm(owner), devices_(devices) {
  SetName("TreeAppForm");
  SetClientSize(900, 600);
  SetWindowState(wsMaximized);
  OwnTaskBarButton = true;

  TopPanel = MakePanel(this, alTop);
  TopPanel->SetHeight(26);
  MainPanel = MakePanel(this, alClient);
  BottomPanel = MakePanel(MainPanel, alBottom);
  BottomPanel->SetHeight(17);
  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetAlign(alClient);
  StatusBar1->SetParent(BottomPanel);
  LeftPanel = MakePanel(MainPanel, alLeft);
  LeftPanel->SetWidth(212);
  MainTreeView = new TTreeView(this);
  MainTreeView->SetAlign(alClient);
  MainTreeView->SetParent(LeftPanel);
  MainTreeView->OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState) { TreeKeyDown(key); };
  MainTreeView->OnDblClick = [this](TComponent&) {
    uint16_t key = VK_RETURN;
    TreeKeyDown(key);
  };
  MainTreeView->OnDragOver = [this](TComponent&, const std::any& dragged, TTreeNode* node,
                                    bool& accept) { accept = DropTarget(dragged, *node); };
  MainTreeView->OnDragDrop = [this](TComponent&, const std::any& dragged, TTreeNode* node) {
    // The target is worked out again on the drop. The cast below gives null for any other type, so
    // it relies on DropTarget accepting nothing but a TPropertyObject*.
    if (TDirItem* section = DropTarget(dragged, *node))
      DropOnSection(*section, **std::any_cast<TPropertyObject*>(&dragged));
  };
  Splitter = new TSplitter(this);
  Splitter->SetAlign(alLeft);
  Splitter->SetParent(MainPanel);
  RightPanel = MakePanel(MainPanel, alClient);
  RightPanel->SetColor(clWhite);
  // A view wider or higher than the room beside the tree scrolls: the window keeps its size,
  // which holds a view of some width at any font size.
  Panel = new TScrollBox(this);
  Panel->LeastColumns = kViewColumns;
  Panel->SetAlign(alClient);
  Panel->SetColor(clBtnFace);  // the views show on the desktop's ground
  Panel->SetParent(RightPanel);

  // The actions come first because tool buttons and menu entries are made from them.
  CreateActions();
  CreateToolBar();
  CreateMenus();

  OnShow = [this](TComponent& sender) { FormShow(sender); };
  OnActivate = [this](TComponent& sender) { FormActivate(sender); };
  OnDeactivate = [this](TComponent& sender) { FormDeactivate(sender); };
  OnCloseQuery = [this](TComponent& sender, bool& can_close) { FormCloseQuery(sender, can_close); };
  OnClose = [this](TComponent& sender, TCloseAction& action) { FormClose(sender, action); };

  // Connected last, with the handler already set: an update refills DeviceCbo, which must exist by
  // then.
  device_list_client_.OnUpdate = [this](TServiceClient&) { UpdateDeviceList(); };
  device_list_client_.Connect(devices_.Provider());
}

// The view goes before its entry and the entry before the manager that holds it. After FormClose
// the first steps find nothing left to do, so running them twice does no harm.
TTreeAppForm::~TTreeAppForm() {
  RequestMenuLists(false);
  HideView();
  current_entry_ = nullptr;
  entry_manager_.reset();
  status_client_.Disconnect();
  device_list_client_.Disconnect();
}

TPanel* TTreeAppForm::MakePanel(TWinControl* parent, TAlign align) {
  auto* panel = new TPanel(this);
  panel->SetAlign(align);
  panel->BevelOuter = bvNone;
  panel->SetParent(parent);
  return panel;
}

void TTreeAppForm::CreateModItem(TModelManager& model) {
  entry_manager_ = std::make_unique<TEntryManager>(model, *MainTreeView);
  // Hiding the view on removal leaves current_entry_ set; EntryChanged clears it once the manager
  // no longer lists the entry.
  entry_manager_->OnChange = [this](TEntryManager&) { EntryChanged(); };
  // The view's window holds the entry's data object, which may go as soon as its item has left
  // the tree: a logout stops the device's services and frees them before the tree's refresh.
  entry_manager_->OnRemove = [this](TModelItem&) {
    if (current_entry_ && !current_entry_->Item().InTree()) HideView();
  };
  entry_manager_->InfoCallback = [this](const std::string& name, std::string& text) {
    EntryInfo(name, text);
  };
  TTreeNode* root = MainTreeView->Item(0);
  // Before the window shows, so that its tree shows the root open: opened from here, the tree
  // view asks the entry manager for the root's children as the user's opening does.
  MainTreeView->UserExpand(root, true);
  MainTreeView->SetSelected(root);
}

std::string TTreeAppForm::GetSelectedPath() const {
  return entry_manager_ ? entry_manager_->GetSelectedPath() : "";
}

void TTreeAppForm::SelectPath(const std::string& path) {
  if (entry_manager_ && !path.empty()) entry_manager_->SelectPath(path);
}

// Just one path can wait: a second call during the same update replaces the first. EntryChanged
// picks it up when the model has finished.
void TTreeAppForm::SelectPathWhenShown(const std::string& path) {
  if (!devices_.Model().Updating()) {
    SelectPath(path);
    return;
  }
  // A device that came is not in the tree before the model's refresh, a task of its own; the
  // refresh keeps the selection it found, so the path is selected after it.
  pending_path_ = path;
}

void TTreeAppForm::EntryInfo(const std::string& name, std::string& text) const {
  text = current_entry_ ? current_entry_->Item().GetInfo(name) : "";
}

// Compares addresses and does not look into the entry, which may already be freed. Without an
// entry manager no entry exists.
bool TTreeAppForm::EntryExists(const TEntryItem* entry) const {
  for (int i = 0; entry_manager_ && i < entry_manager_->GetEntryCount(); ++i) {
    if (&entry_manager_->GetEntry(i) == entry) return true;
  }
  return false;
}

void TTreeAppForm::EntryChanged() {
  if (!pending_path_.empty() && !devices_.Model().Updating()) {
    // Posted, so that the selection does not change from within the manager's own notification.
    // The exchange empties pending_path_ so that the path is posted once, and the weak pointer
    // drops the task if the window is destroyed first.
    RequireApplication().Post([this, alive = std::weak_ptr<int>(alive_),
                               path = std::exchange(pending_path_, "")] {
      if (alive.lock()) SelectPath(path);
    });
  }
  // A refresh frees the entries of items that went; the view of such an entry has lost its data.
  if (current_entry_ && !EntryExists(current_entry_)) {
    // Cleared before HideView, which would otherwise hand the view's data to a freed entry.
    current_entry_ = nullptr;
    if (current_view_) current_view_->SetViewData(nullptr);
    HideView();
    status_client_.Disconnect();
    current_device_.clear();
  }
  const TTreeNode* node = MainTreeView->Selected();
  auto* entry = node ? static_cast<TEntryItem*>(node->Data) : nullptr;
  // A notification that leaves the selection as it was does not rebuild the view.
  if (entry && entry != current_entry_) SelectEntry(*entry);
}

void TTreeAppForm::SelectEntry(TEntryItem& entry) {
  if (current_entry_) {
    HideView();
    status_client_.Disconnect();
    current_device_.clear();
  }
  // Set only after HideView has finished with the previous entry.
  current_entry_ = &entry;
  ShowView(entry.ViewIndex());
  const std::string device_name = entry.Item().GetInfo("DeviceName");
  // An entry without a live device still shows its view, but the combo box is cleared and the
  // status client stays disconnected.
  if (device_name.empty() || !devices_.DeviceExists(device_name)) {
    DeviceCbo->SetItemIndex(-1);
    return;
  }
  current_device_ = device_name;
  DeviceCbo->SetItemIndex(DeviceCbo->Items().IndexOf(devices_.GetDevice(device_name).GetDisplayName()));
  if (TStatusService* status = StatusService()) status_client_.Connect(status->Provider());
}

void TTreeAppForm::ShowView(int index) {
  if (!current_entry_) return;
  // Before the index changes, since HideView compares the old view's data with the entry's current
  // data.
  HideView();
  current_entry_->SetViewIndex(index);
  TApplicationViewFactory* factory = current_entry_->Item().ViewFactory();
  // The index is kept in the entry even when there is nothing to show. An entry already out of the
  // tree gets no view, because its data may go at any moment.
  if (index < 0 || index >= current_entry_->GetViewDataCount() || !factory ||
      !current_entry_->Item().InTree()) {
    Panel->SetVisible(false);
    return;
  }
  Panel->SetVisible(true);
  // Each view opens at its top left, not where the user scrolled the one before.
  Panel->ScrollToTopLeft();
  current_view_ = &factory->GetView();
  current_view_->SetViewData(current_entry_->GetViewData());
  if (TControl* status_bar = current_view_->StatusBar()) {
    // Makes room in BottomPanel for the view's own status bar; HideView puts the window's bar
    // back.
    StatusBar1->SetParent(nullptr);
    status_bar->SetAlign(alClient);
  }
  current_view_->Activate(current_entry_, Panel, BottomPanel,
                          [this](const std::string& name, std::string& text) {
                            EntryInfo(name, text);
                          });
}

void TTreeAppForm::UpdateActions() {
  TForm::UpdateActions();
  if (current_view_) current_view_->UpdateActions();
}

void TTreeAppForm::HideView() {
  if (!current_view_) return;
  TApplicationView& view = *current_view_;
  // Cleared before the view is told to stop, so that a nested call to HideView returns at once.
  current_view_ = nullptr;
  view.Deactivate();
  TViewData* data = view.Release();
  // A view that made the data of its own hands it to the entry, which owns it from then on.
  if (current_entry_ && data && data != current_entry_->GetViewData()) {
    // Data the entry already holds is left out above: a second unique_ptr to the same object would
    // delete it twice.
    current_entry_->SetViewData(std::unique_ptr<TViewData>(data));
  }
  StatusBar1->SetParent(BottomPanel);
}

TDevice* TTreeAppForm::CurrentDevice() const {
  if (current_device_.empty() || !devices_.DeviceExists(current_device_)) return nullptr;
  return &devices_.GetDevice(current_device_);
}

TDevice* TTreeAppForm::LogoutDevice() const {
  if (TDevice* device = CurrentDevice()) {
    // A current device settles the answer. If it is not connected or not started the result is
    // nullptr, even when another drive has lost its connection.
    return Connected() && device->State() == dsStarted ? device : nullptr;
  }
  for (int32_t i = 0; i < devices_.GetDeviceCount(); ++i) {
    TDevice& device = devices_.GetDeviceAtIndex(i);
    if (device.DeviceType() == dtConnectionLost && device.State() == dsStarted) return &device;
  }
  return nullptr;
}

TDeviceService* TTreeAppForm::Service(const std::string& name) const {
  TDevice* device = CurrentDevice();
  return device && device->HasService(name) ? &device->GetService(name) : nullptr;
}

TStatusService* TTreeAppForm::StatusService() const {
  // The cast of a null pointer is null, so a missing device, a missing service and a service of
  // another type all give nullptr.
  return dynamic_cast<TStatusService*>(Service("StatusService"));
}

int32_t TTreeAppForm::UserLevel() const {
  const TDevice* device = CurrentDevice();
  // Without a device the level is 0, below kGuestLevel.
  return device ? device->GetUserLevel() : 0;
}

bool TTreeAppForm::Online() const {
  const TStatusService* status = StatusService();
  return Connected() && status && status->DeviceOnline();
}

void TTreeAppForm::UpdateDeviceList() {
  // Both are read before Clear, which empties the list they describe.
  const int index = DeviceCbo->ItemIndex();
  const int count = DeviceCbo->Items().Count();
  DeviceCbo->Items().Clear();
  std::string suffix;
  for (int32_t i = 0; i < devices_.GetDeviceCount(); ++i) {
    const TDevice& device = devices_.GetDeviceAtIndex(i);
    if (device.DeviceType() == dtOnline) {
      suffix = "\\Control Panel";
    } else if (device.DeviceType() == dtOffline) {
      suffix.clear();
    } else {
      // Devices of any other type, such as those with a lost connection, are not offered.
      continue;
    }
    DeviceCbo->Items().Add(device.GetDisplayName());
  }
  const int items = DeviceCbo->Items().Count();
  const bool from_manager = devices_.Provider().State() == psUpdating;
  // When the manager reports a changed number, the last item is chosen: with item 0 of 2 selected,
  // a third device moves the choice to item 2. In other calls the old index stays if it still
  // fits, else nothing is selected. An empty list gives -1 either way.
  DeviceCbo->SetItemIndex(from_manager && items != count ? items - 1
                                                         : (index < items ? index : -1));
  if (DeviceCbo->ItemIndex() >= 0) {
    SelectPathWhenShown("Project" + std::string(kRootSeparator) + DeviceCbo->Text() + suffix);
  }
}

// Keeps the place below the device while changing the device. In "Project:\\A\Control Panel" the
// separator is at 7, the device starts at 10 and the rest at 11, so choosing B selects
// "Project:\\B\Control Panel". With the device itself selected there is no rest to carry over.
void TTreeAppForm::DeviceCboChange() {
  const std::string path = GetSelectedPath();
  const size_t root_end = path.find(kRootSeparator);
  if (root_end == std::string::npos || DeviceCbo->ItemIndex() < 0) return;
  const size_t device_start = root_end + std::char_traits<char>::length(kRootSeparator);
  const size_t rest = path.find('\\', device_start);
  SelectPath(path.substr(0, device_start) + DeviceCbo->Text() +
             (rest == std::string::npos ? "" : path.substr(rest)));
}

bool TTreeAppForm::CanGoUp() const {
  const std::string path = GetSelectedPath();
  const size_t root_end = path.find(kRootSeparator);
  const size_t last = path.rfind('\\');
  // The separator's own second backslash is at root_end + 2, so a device's entry cannot go up.
  // "Project:\\A" has its last backslash at 9, which is not above 7 + 2; "Project:\\A\Control
  // Panel" has it at 11.
  return root_end != std::string::npos && last != std::string::npos && last > root_end + 2;
}

std::string TTreeAppForm::UpPath() const {
  const std::string path = GetSelectedPath();
  return path.substr(0, path.rfind('\\'));
}

// Switches the tree on or off, going by whether it is visible now.
void TTreeAppForm::HideTree() {
  const bool show = !LeftPanel->Visible();
  LeftPanel->SetVisible(show);
  Splitter->SetVisible(show);
  ToolButton1->SetHint(show ? "Hide Tree" : "Show Tree");
  // Both are aligned left, so the splitter is placed at the tree's right edge again to stay on
  // that side of it.
  if (show) Splitter->SetBounds(LeftPanel->Width(), Splitter->Top(), Splitter->Width(), Splitter->Height());
}

// Also serves the double-click, which arrives as Enter. Enter acts on the root entry alone, and F2
// starts editing where the item is editable.
void TTreeAppForm::TreeKeyDown(uint16_t& key) {
  if (key == VK_RETURN) {
    if (MainTreeView->Count() > 0 && MainTreeView->Selected() == MainTreeView->Item(0)) {
      LoginAct->Execute();
    }
  } else if (key == kF2) {
    TTreeNode* node = MainTreeView->Selected();
    if (node && static_cast<TEntryItem*>(node->Data)->Item().HasState(msEditable)) {
      MainTreeView->UserStartEdit(node);
    }
  }
}

void TTreeAppForm::SelectTool(const std::string& suffix) {
  if (const TDevice* device = CurrentDevice()) {
    SelectPath("Project" + std::string(kRootSeparator) + device->GetDisplayName() + suffix);
  }
}

void TTreeAppForm::Logout() {
  TDevice* device = LogoutDevice();
  if (!device) return;
  // Of several drives the user learns which one goes before it does.
  if (devices_.GetDeviceCount() > 1 &&
      MessageDlg(Format("Log out the drive \"%s\"?", device->ModelItem().Caption()),
                 mtConfirmation, mbYesNo) != mrYes) {
    return;
  }
  devices_.LogOut(*device);
}

void TTreeAppForm::GoOffline() {
  if (MessageDlg("Do you really want to go offline?", mtWarning, mbYes | mbCancel) != mrYes) {
    return;
  }
  // Looked up after the question is answered, so a device that went in the meantime gives nullptr.
  if (TStatusService* status = StatusService()) status->GoOffline();
}

void TTreeAppForm::NewWindow() {
  if (!MainForm) return;
  // Must be set before the window opens, because the new window's FormShow reads it to start at
  // the same entry.
  MainForm->NewWindowPath = GetSelectedPath();
  MainForm->OpenTreeWindow();
}

void TTreeAppForm::FormShow(TComponent&) {
  if (MainTreeView->Count() > 0) {
    MainTreeView->UserExpand(MainTreeView->Item(0), true);
    MainTreeView->SetSelected(MainTreeView->Item(0));
  }
  UpdateUnitSystemMenu();
  UpdateDeviceList();
  // Comes after UpdateDeviceList, which may select a device's entry itself. An empty path leaves
  // that choice alone.
  if (MainForm) SelectPath(MainForm->NewWindowPath);
}

void TTreeAppForm::RequestMenuLists(bool attach) {
  // Keeps attaching and detaching in pairs: closing a window that was already deactivated does not
  // detach the lists a second time.
  if (attach == menu_lists_attached_) return;
  menu_lists_attached_ = attach;
  const std::pair<TMenuListRequest*, TMenuItem*> lists[] = {
      {&WindowListRequest, FormList}, {&ToolsListRequest, ViewList},
      {&LanguageListRequest, LanguageList}};
  for (const auto& [request, anchor] : lists) {
    // A request the main form has not set is skipped.
    if (*request) (*request)(*anchor, attach);
  }
}

void TTreeAppForm::FormActivate(TComponent&) {
  // Attached first, so that the languages are in the menu when UpdateMenuLanguage checks the
  // chosen one.
  RequestMenuLists(true);
  UpdateMenuLanguage();
  UpdateUPIDDispModeMenu();
  UpdateRawDataDispModeMenu();
  UpdateRelParFilterModeMenu();
}

void TTreeAppForm::FormDeactivate(TComponent&) { RequestMenuLists(false); }

void TTreeAppForm::FormCloseQuery(TComponent&, bool& can_close) {
  // Without a main form this window counts as the last. With two main windows open, or no device,
  // can_close keeps the value it came with and no question appears.
  const bool last = !MainForm || MainForm->OpenMainWindowCount() <= 1;
  if (last && devices_.GetDeviceCount() > 0 && (!MainForm || !MainForm->IsZebEdition())) {
    can_close = MessageDlg("Are you sure you want to close this window?", mtConfirmation,
                           mbYesNo) == mrYes;
  }
}

// From here on entry_manager_ is empty: GetSelectedPath gives "" and SelectPath does nothing, but
// EntryManager() must not be called. The callback runs while the window still exists, as caFree
// takes effect after this handler.
void TTreeAppForm::FormClose(TComponent&, TCloseAction& action) {
  HideView();
  current_entry_ = nullptr;
  entry_manager_.reset();
  if (OnCloseCallback) OnCloseCallback(*this);
  action = caFree;
}

}  // namespace tav
