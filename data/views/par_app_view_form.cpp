/*
 * Shows the parameters of one directory as a list with an edit field, and reads and writes their
 * values through the parameter service. Activation binds the directory, its service and its
 * device; deactivation drops them. User actions and service changes set job bits through
 * RequestJob, and ServeRequest works them off one step at a time. Results come back through
 * ServiceUpdate, which rebuilds the rows or refreshes their values. The rows and the pending write
 * hold raw parameter pointers, so both are cleared on deactivation.
 */
#include "data/views/par_app_view_form.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "data/config/parameter_tree_data.h"
#include "data/display/display_modes.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/choice_dir_parameter.h"
#include "data/parameters/types/class_dir_parameter.h"
#include "data/parameters/types/generic_dir_parameter.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "data/parameters/types/radio_parameters.h"
#include "data/parameters/types/string_parameter.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/views/par_link_target.h"
#include "data/views/par_value_entry.h"
#include "data/views/par_wizard_form.h"
#include "data/views/upid_browser_form.h"
#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/model/program_images.h"
#include "device/properties/property_window.h"
#include "device/devices/device.h"
#include "device/views/application_view.h"
#include "runtime/clipboard.h"
#include "runtime/exception.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/dialogs/select_list_dlg.h"

namespace tav {

namespace {

TUnitSystem ListUnitSystem() { return UnitManager ? UnitManager->UnitSystem() : usMetric; }

bool IsRadioDir(const TParameter& parameter) {
  return dynamic_cast<const TGenericRadioDirParameter*>(&parameter) != nullptr;
}

bool IsRadioChild(const TParameter& parameter) {
  return dynamic_cast<const TGenericRadioChildParameter*>(&parameter) != nullptr;
}

// The child of an enumeration or radio directory that holds its default; nullptr for other nodes
// or when no child matches.
const TParameter* DefaultChoice(const TParameter& parameter, bool& is_choice) {
  if (const auto* enumeration = dynamic_cast<const TChoiceDirParameter<TParameter>*>(&parameter)) {
    // Set even when no child holds the default, so DefaultText can tell a choice without a match,
    // whose column stays empty, from a parameter of another kind.
    is_choice = true;
    return enumeration->GetDefaultChild();
  }
  if (const auto* radio = dynamic_cast<const TGenericRadioDirParameter*>(&parameter)) {
    is_choice = true;
    return radio->GetDefaultChild();
  }
  is_choice = false;
  return nullptr;
}

// The Default column of a parameter that is neither integer nor string.
std::string DefaultText(const TParameter& parameter) {
  bool is_choice = false;
  if (const TParameter* child = DefaultChoice(parameter, is_choice)) {
    return child->GetChildValueText(parameter.GetDisplayMode());
  }
  if (is_choice) return "";
  if (IsRadioChild(parameter)) {
    const TParameter* parent = parameter.Parent();
    bool parent_is_choice = false;
    return parent && DefaultChoice(*parent, parent_is_choice) == &parameter ? "X" : "";
  }
  if (parameter.IsBoolType()) {
    // Asked for in decimal whatever mode the list displays, because the result is compared with
    // the text "1" and another mode might write it differently.
    return parameter.GetDefaultText(usSI, "DEC").Value == "1" ? "TRUE" : "FALSE";
  }
  return "";
}

std::string RealText(double value) { return FloatToStr(value); }

// A directory shows the image of its entry in the model tree.
int DirectoryImage(const TParameter& directory) {
  return directory.AsDirectory()->ModelItem().ImageIndex();
}

// The image of a valid value in the model tree's image list: a yes/no value shows its state,
// marked where the drive takes it while it runs (AddrUsage bit 0x100).
int ImageOf(const TParameter& parameter) {
  constexpr uint16_t kLiveWrite = 0x100;
  if (IsRadioDir(parameter)) return DirectoryImage(parameter);
  // A radio child has its own on or off state but takes the live bit from its parent. A child that
  // is on shows piLiveOptionOn under a parent with AddrUsage 0x0100, and piOptionOn under one with
  // 0x0000.
  if (IsRadioChild(parameter) && parameter.Parent()) {
    const bool live = (parameter.Parent()->AddrUsage() & kLiveWrite) != 0;
    const bool on = parameter.GetBoolValue();
    return live ? (on ? piLiveOptionOn : piLiveOptionOff) : (on ? piOptionOn : piOptionOff);
  }
  const bool live = (parameter.AddrUsage() & kLiveWrite) != 0;
  if (parameter.IsBoolType()) {
    const bool on = parameter.GetBoolValue();
    return live ? (on ? piLiveOn : piLiveOff) : (on ? piOn : piOff);
  }
  return live ? piLiveParameter : -1;
}

}  // namespace

TParAppViewForm::TParAppViewForm(TComponent* owner, TApplicationView& view)
    : TForm(owner), view_(view) {
  SetName("ParAppViewForm");

  ActionList1 = new TActionList(this);
  ActShowParDet = new TAction(ActionList1);
  ActShowParDet->SetCaption("Show Details");
  ActShowParDet->SetHint("Show Details");
  ActShowParDet->SetImageIndex(piDetails);
  ActShowParDet->OnExecute = [this](TComponent&) { ActShowParDetExecute(); };
  ActShowParDet->OnUpdate = [this](TComponent&) { ActShowParDetUpdate(); };
  ActEnter = new TAction(ActionList1);
  ActEnter->SetHint("Ok");
  ActEnter->SetImageIndex(piEnter);
  ActEnter->OnExecute = [this](TComponent&) { ActEnterExecute(); };
  ActCancel = new TAction(ActionList1);
  ActCancel->SetHint("Cancel");
  ActCancel->SetImageIndex(piCancel);
  ActCancel->OnExecute = [this](TComponent&) { ActCancelExecute(); };
  ActUpdate = new TAction(ActionList1);
  ActUpdate->SetImageIndex(piRead);
  ActUpdate->OnExecute = [this](TComponent&) { RequestJob(jbRead); };
  ActUpdate->OnUpdate = [this](TComponent&) { ActUpdate->SetEnabled(!requested_); };
  // Shown while a parameter that names a UPID is selected.
  UPIDBrowserAct = new TAction(ActionList1);
  UPIDBrowserAct->SetCaption("UPID Browser...");
  UPIDBrowserAct->SetHint("Show UPID Browser");
  UPIDBrowserAct->SetImageIndex(piUPIDBrowser);
  UPIDBrowserAct->SetVisible(false);
  UPIDBrowserAct->OnExecute = [this](TComponent&) { UPIDBrowserExecute(); };
  StartWizard = new TAction(ActionList1);
  StartWizard->SetImageIndex(piParameterWizard);
  StartWizard->OnExecute = [this](TComponent&) { StartWizardExecute(); };
  StartWizard->OnUpdate = [this](TComponent&) { StartWizardUpdate(); };

  Panel = new TPanel(this);
  Panel->SetAlign(alClient);
  Panel->SetParent(this);
  ToolBar1 = new TToolBar(this);
  ToolBar1->SetHeight(24);
  ToolBar1->SetAlign(alTop);
  ToolBar1->SetParent(Panel);
  auto add_button = [this](TAction* action) {
    auto* button = new TToolButton(this);
    button->SetAction(action);
    button->SetParent(ToolBar1);
    return button;
  };
  add_button(ActShowParDet);
  EdValue = new TEdit(this);
  EdValue->SetWidth(337);
  EdValue->SetParent(ToolBar1);
  ToolButton4 = add_button(UPIDBrowserAct);
  EdValue->OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState) {
    if (key == VK_RETURN) {
      key = 0;
      ActEnter->Execute();
    } else if (key == VK_ESCAPE) {
      key = 0;
      ActCancel->Execute();
    }
  };
  for (TAction* action : {ActEnter, ActCancel, ActUpdate}) add_button(action);
  ToolButton6 = add_button(StartWizard);

  ListView = new TExpListView(this);
  ListView->SetAlign(alClient);
  ListView->SetParent(Panel);
  // The order is shared with kValue, kRawData and the texts of FillItem: the caption fills column
  // 0 and sub item n fills column n + 1, so "Value" is sub item 0 and "Attr." sub item 9.
  // Activation replaces these widths by the client's.
  const struct {
    const char* caption;
    int width;
  } columns[] = {{"Name", 160}, {"Value", 100}, {"Raw Data", 50}, {"UPID", 50},
                 {"Type", 50},  {"Scale", 50},  {"Offset", 50},   {"Min", 50},
                 {"Max", 50},   {"Default", 50}, {"Attr.", 50}};
  for (const auto& column : columns) ListView->AddColumn(column.caption, column.width);
  ListView->OnEndColumnResize = [this](TComponent&, int column, int width) {
    KeepColumnWidth(column, width);
  };
  ListView->OnSelectItem = [this](TComponent&, TListItem*, bool) {
    // The inspector is shared, so a list whose view is not active must not change what it shows.
    if (!view_.Active()) return;
    UpdateEditor();
    if (ListView->Selected()) ControlPropertyInspector();
  };
  ListView->OnEnter = [this](TComponent&) {
    if (ListView->Selected()) ControlPropertyInspector();
  };
  ListView->OnExit = [](TComponent&) {
    if (PropertyInspector) PropertyInspector->Clear();
  };
  ListView->OnDblClick = [this](TComponent&) {
    double_clicked_ = true;
    OpenSelected();
  };
  ListView->OnMouseDown = [this](TComponent&, TMouseButton button, TShiftState, int, int) {
    ListViewMouseDown(button);
  };
  ListView->OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState) {
    if (key == VK_RETURN) {
      key = 0;
      OpenSelected();
    }
  };

  ListView->OnKeyPress = [this](TComponent&, char& key) { ListViewKeyPress(key); };
  PopupMenu1 = new TPopupMenu(this);
  ShowDetails1 = new TMenuItem(&PopupMenu1->Items());
  ShowDetails1->SetAction(ActShowParDet);
  N1 = new TMenuItem(&PopupMenu1->Items());
  UPIDBrowser1 = new TMenuItem(&PopupMenu1->Items());
  UPIDBrowser1->SetAction(UPIDBrowserAct);
  ListView->SetPopupMenu(PopupMenu1);

  StatusBar = new TStatusBar(this);
  StatusBar->AddPanel(100);
  StatusBar->AddPanel(50);
  StatusBar->SetPanelText(0, "Parameters");
  StatusBar->SetAlign(alBottom);
  StatusBar->SetParent(this);
  StatusBar->OnDblClick = [this](TComponent&) { StatusBarDblClick(); };

  view_.SetPanel(*Panel);
  view_.SetStatusBar(*StatusBar);
  view_.OnExecuteAction = [this](TAction& action, bool& handled) {
    ExecuteViewAction(action, handled);
  };
  view_.OnUpdateAction = [this](TAction& action, bool& handled) {
    UpdateViewAction(action, handled);
  };
  client_.OnRequest = [this](TServiceClient&) { ServeRequest(); };
  client_.OnUpdate = [this](TServiceClient&) { ServiceUpdate(); };
  client_.OnNotify = [this](TDeviceService*, TServiceClient&) { ServiceNotify(); };
  link_.OnCreated = [this] { TakeManagersColumns(); };
  link_.OnActivated = [this] { Activated(); };
  link_.OnDeactivated = [this] { Deactivated(); };
}

// Gives each known name its own pair of bits: USER 3 is bits 0 and 1, SERVICE 12 is bits 2 and 3,
// DEVELOPER 48 is bits 4 and 5. Another name gets 64, bit 6, and shares no bit with them. The mask
// is what CanRead and CanWrite are asked with.
uint8_t TParAppViewForm::AccessMaskOf(const std::string& user_name) {
  if (SameText(user_name, "DEVELOPER")) return 48;
  if (SameText(user_name, "SERVICE")) return 12;
  if (SameText(user_name, "USER")) return 3;
  return 64;
}

void TParAppViewForm::TakeManagersColumns() {
  if (ParameterManager) {
    client_.ShowDetails = ParameterManager->ShowDetails;
    for (int32_t i = 0; i < TParameterClient::kColumnCount; ++i) {
      client_.SetColumnWidth(i, ParameterManager->GetColumnWidth(i));
    }
  } else {
    for (int32_t i = 0; i < TParameterClient::kColumnCount; ++i) client_.SetColumnWidth(i, 50);
  }
}

// Binds the form to the directory that the link now holds. The service and device must be set
// before the first job is requested, since serving it uses them. Without a directory the form
// stays unbound.
void TParAppViewForm::Activated() {
  directory_ = link_.Data<TGenericDirParameter>();
  if (!directory_) return;
  ListView->SetSmallImages(link_.Images());
  ToolBar1->SetImages(link_.Images());
  link_.LendInspectorAction(*N1);
  access_mask_ = AccessMaskOf(view_.ModelItem()->GetInfo("UserName"));
  double_clicked_ = false;
  service_ = &directory_->Service();
  device_ = &service_->Device();
  upid_mode_ = DisplayModes.UPIDDispMode;
  raw_mode_ = DisplayModes.RawDataDispMode;
  reread_count_ = 0;
  client_.Connect(service_->Provider());
  RequestJob(jbRefresh);
  ApplyColumnWidths();
  UpdateEditor();
}

void TParAppViewForm::Deactivated() {
  // With details hidden, the list's detail columns are 0 wide; storing that would lose the widths
  // that have to come back when the details are shown again.
  if (client_.ShowDetails) {
    for (int i = 0; i < TParameterClient::kColumnCount; ++i) {
      client_.SetColumnWidth(i, ListView->Column(i).Width);
    }
  }
  // The jobs, the pending write and the state belong to the directory being left. With csIdle set,
  // a notification that comes late is ignored by ServiceNotify.
  jobs_ = 0;
  pending_parameter_ = nullptr;
  pending_text_.clear();
  requested_ = false;
  state_ = csIdle;
  service_ = nullptr;
  device_ = nullptr;
  directory_ = nullptr;
  ListView->EndDrag();  // its parameter may go with the device
  ListView->Clear();
  if (PropertyInspector) PropertyInspector->Clear();
}

void TParAppViewForm::ControlPropertyInspector() {
  if (!PropertyInspector) return;
  if (TParameter* parameter = SelectedParameter()) {
    PropertyInspector->ShowProperties(*parameter, parameter->Properties());
  } else {
    PropertyInspector->Clear();
  }
}

void TParAppViewForm::KeepColumnWidth(int column, int width) {
  if (column < 0 || column >= TParameterClient::kColumnCount || width < 0) return;
  client_.SetColumnWidth(column, width);
  if (ParameterManager) ParameterManager->SetColumnWidth(column, width);
}

void TParAppViewForm::ApplyColumnWidths() {
  const bool details = client_.ShowDetails;
  ActShowParDet->SetCaption(details ? "Hide Details" : "Show Details");
  ActShowParDet->SetHint(ActShowParDet->Caption());
  for (int i = 0; i < TParameterClient::kColumnCount; ++i) {
    // Width 0 hides a detail column while the client keeps its real width for the next time. Name
    // and value, the columns before kRawData, stay visible either way.
    ListView->SetColumnWidth(i, details || i < kRawData ? client_.GetColumnWidth(i) : 0);
  }
}

void TParAppViewForm::ActShowParDetExecute() {
  if (client_.ShowDetails) {
    for (int i = kRawData; i < TParameterClient::kColumnCount; ++i) {
      client_.SetColumnWidth(i, ListView->Column(i).Width);
    }
  }
  client_.ShowDetails = !client_.ShowDetails;
  ApplyColumnWidths();
}

// Runs as the action's update handler, which is called again and again. Keeping copies of the two
// global display modes makes one change of mode ask for one rebuild, not one per call.
void TParAppViewForm::ActShowParDetUpdate() {
  if (DisplayModes.UPIDDispMode == upid_mode_ && DisplayModes.RawDataDispMode == raw_mode_) return;
  upid_mode_ = DisplayModes.UPIDDispMode;
  raw_mode_ = DisplayModes.RawDataDispMode;
  if (directory_) RequestJob(jbRefresh);
}

void TParAppViewForm::ExecuteViewAction(TAction& action, bool& handled) {
  if (action.Tag == kFileOpen) {
    handled = true;
    LoadParameterFile();
  } else if (action.Tag == kFileSave) {
    handled = true;
    SaveParameterClass();
  }
}

void TParAppViewForm::UpdateViewAction(TAction& action, bool& handled) {
  if (action.Tag != kFileOpen && action.Tag != kFileSave && action.Tag != kFilePrint) return;
  action.SetEnabled(true);
  handled = true;
}

namespace {

// The tree data is one object shared by the program, so a load or save may start only while
// nothing else is working with it.
bool TreeDataBusy(const TParameterTreeData& data) {
  return data.InUse || data.State() != TParameterTreeData::tsIdle;
}

void Beep() { RequireApplication().Desktop().Beep(); }

}  // namespace

void TParAppViewForm::LoadParameterFile() {
  TParameterTreeData& data = SharedParameterTreeData();
  if (!service_) return;
  if (TreeDataBusy(data)) {
    Beep();
    return;
  }
  TOpenDialog dialog(nullptr);
  dialog.Filter = "Config File|*.*";
  if (!dialog.Execute()) return;
  try {
    // Claimed before the data is cleared. The release is up to the callback of SetData, or to the
    // catch block when an exception comes first.
    data.InUse = true;
    data.Clear();
    const TRef<TSLStorageObject> stored =
        CurrentStorageManager().GetObjectForReading(dialog.FileName());
    data.LoadFromDictionary(*service_, As<TSLDictionary>(stored->GetData()));
    // A file never writes what the user may not: those rows are named and left out.
    std::string refused;
    std::erase_if(data.Rows(), [this, &refused](const TParameterDataItem& row) {
      const TParameter* parameter = service_->GetParameter(row.UPID);
      // A row whose UPID has no parameter is kept and left to SetData. A row is dropped only if
      // its parameter exists and the mask does not allow writing it.
      if (!parameter || parameter->CanWrite(access_mask_)) return false;
      refused += "\r" + row.Caption;
      return true;
    });
    if (!refused.empty()) {
      MessageDlg("These parameters are not writable for the user and were not written:" + refused,
                 mtWarning, mbOK);
    }
    data.SetData(*service_, nullptr, [](TParameterTreeData& done) { done.InUse = false; });
  } catch (const Exception& error) {
    data.InUse = false;
    MessageDlg(error.Message(), mtError, mbOK);
  }
}

void TParAppViewForm::SaveParameterClass() {
  TParameterTreeData& data = SharedParameterTreeData();
  if (!service_ || !SelectListDlg) return;
  if (TreeDataBusy(data)) {
    Beep();
    return;
  }
  SelectListDlg->SetCaption("Save Parameter Class");
  TStrings& items = SelectListDlg->GetItems();
  items.Clear();
  service_->IterateAll([&items](TParameter& node, bool&) {
    if (auto* class_dir = dynamic_cast<TClassDirParameter*>(&node)) {
      items.AddObject(class_dir->Caption(), class_dir);
    }
  });
  if (!SelectListDlg->Execute() || SelectListDlg->GetItemIndex() < 0) return;
  auto& class_dir =
      *static_cast<TClassDirParameter*>(items.Objects(SelectListDlg->GetItemIndex()));
  const std::string extension = class_dir.ClassFileExt();
  TSaveDialog dialog(nullptr);
  dialog.DefaultExt = extension;
  dialog.Filter = "Config File (*." + extension + ")|*." + extension;
  if (!dialog.Execute()) return;
  const std::string file_name = dialog.FileName();
  try {
    data.Clear();
    // The file name is captured by value because the callback may run after this method has
    // returned. For the same reason the callback catches its own exceptions: the outer try covers
    // just the start.
    data.GetData(*service_, class_dir, [file_name](TParameterTreeData& done) {
      try {
        done.SaveToFile(file_name);
        Beep();
      } catch (const Exception& error) {
        MessageDlg(error.Message(), mtError, mbOK);
      }
    });
  } catch (const Exception& error) {
    MessageDlg(error.Message(), mtError, mbOK);
  }
}

void TParAppViewForm::UPIDBrowserExecute() {
  TParameter* parameter = SelectedParameter();
  const auto* link = dynamic_cast<const TGenericIntParameter*>(parameter);
  if (!link || !link->ValueIsUPID() || !UPIDBrowserForm || !device_) return;
  // The browser opens at the present link, the low 16 bits of the raw value: 0x12345 gives 0x2345.
  // A value not yet read gives 0. A result of 0 or less asks for no write.
  const int32_t upid = UPIDBrowserForm->Execute(
      *device_, link->IsValid() ? static_cast<int32_t>(link->GetRawValue() & 0xFFFF) : 0);
  if (upid > 0) RequestModify(*parameter, std::to_string(upid));
}

// For a yes/no parameter the wizard starts at the parent. The result is nullptr without a
// selection or without that parent, so callers test it.
TParameter* TParAppViewForm::WizardStart() const {
  TParameter* parameter = SelectedParameter();
  return parameter && parameter->IsBoolType() ? parameter->Parent() : parameter;
}

void TParAppViewForm::StartWizardUpdate() {
  const TParameter* start = WizardStart();
  StartWizard->SetEnabled(start && start->HasWizardUPIDs());
}

void TParAppViewForm::StartWizardExecute() {
  TParameter* start = WizardStart();
  if (!start || !ParWizardForm || !service_) return;
  ParWizardForm->Init(*start, *service_, access_mask_, *this);
  ParWizardForm->ShowModal();
}

// Records the job and asks the client for service unless that is done already. Jobs are bits, so
// two requests for a rebuild before it runs make one rebuild, and a job added during another is
// found by ServeRequest later. Without a connection the bit just waits.
void TParAppViewForm::RequestJob(uint8_t job) {
  jobs_ |= job;
  if (requested_ || !client_.IsConnected()) return;
  requested_ = true;
  client_.Request();
}

void TParAppViewForm::RequestModify(TParameter& parameter, const std::string& text) {
  // There is room for one pending write: a second is dropped, not queued, until WriteValue has
  // cleared the first. A lost connection or a missing write permission drops it too.
  if (pending_parameter_ || !device_ || device_->DeviceType() == dtConnectionLost ||
      !parameter.CanWrite(access_mask_)) {
    return;
  }
  pending_parameter_ = &parameter;
  pending_text_ = text;
  RequestJob(jbWrite);
}

// Runs one step per call. From csIdle it takes the first set bit in the order rebuild, read,
// write; from csReading or csWriting it ends that step and returns to csIdle. With read and write
// both set, the steps are read, idle, write, idle, release.
void TParAppViewForm::ServeRequest() {
  switch (state_) {
    case csIdle:
      if (jobs_ & jbRefresh) {
        RefreshList();
      } else if (jobs_ & jbRead) {
        // Set before the call, so a notification that comes during ReadValues is already passed on
        // to the client.
        state_ = csReading;
        ReadValues();
      } else if (jobs_ & jbWrite) {
        state_ = csWriting;
        WriteValue();
      } else {
        // Makes the next RequestJob ask the client again; left set, it would keep later jobs from
        // being requested.
        requested_ = false;
        client_.Release();
      }
      break;
    case csReading:
    case csWriting:
      client_.UpdateRequest();
      state_ = csIdle;
      break;
  }
}

void TParAppViewForm::ServiceNotify() {
  if (state_ != csIdle) client_.Continue();
}

void TParAppViewForm::ServiceUpdate() {
  if (!directory_) return;
  // These changes rebuild the rows, which tests relevance and access again and renews the limits.
  // Values that were merely transferred are refreshed in the rows that exist.
  if (service_->HasChange(pcTreesLoaded) || service_->HasChange(pcValueChanged) ||
      service_->ParameterToShow()) {
    RequestJob(jbRefresh);
  }
  if (service_->HasChange(pcValuesTransferred)) UpdateValues();
}

void TParAppViewForm::ShowParameter(TParameter& parameter) {
  if (!service_) return;
  // The tree's move may hand this view to another directory, or leave it idle.
  TParameterService& service = *service_;
  // Set before the tree moves, so that RefreshList of the directory opened by the move finds it
  // and selects its row.
  service.SetParameterToShow(&parameter);
  // A directory shows as a row of its parent's list.
  SelectInTree(parameter.AsDirectory() && parameter.Parent() ? *parameter.Parent() : parameter);
  // An update with no change of its own: ServiceUpdate asks for a rebuild as long as a parameter
  // to show is set. This matters when its directory was open already and the tree did not move.
  service.Provider().BeginUpdate();
  service.Provider().EndOfUpdate();
}

void TParAppViewForm::SelectInTree(const TParameter& parameter) {
  if (TEntryItem* entry = view_.Entry()) {
    // For a device named Drive1 and the path name Motor, the path is
    // Project:\\Drive1\Parameters\Motor. Without an entry nothing is selected.
    entry->Manager().SelectPath("Project:\\\\" + device_->GetDisplayName() + "\\Parameters\\" +
                                parameter.GetPathName());
  }
}

TListItem* TParAppViewForm::ItemOf(const TParameter& parameter) const {
  for (int i = 0; i < ListView->Count(); ++i) {
    if (ListView->Item(i)->Data == &parameter) return ListView->Item(i);
  }
  return nullptr;
}

TParameter* TParAppViewForm::SelectedParameter() const {
  TListItem* item = ListView->Selected();
  return item ? static_cast<TParameter*>(item->Data) : nullptr;
}

// Rebuilds the rows from the directory's children and restores the selection. The selected
// parameter is remembered by its device UPID, because Clear removes the row that holds it; a
// parameter to show takes precedence over the old selection.
void TParAppViewForm::RefreshList() {
  // Taken back first, so a rebuild asked for while this one runs is kept.
  jobs_ &= static_cast<uint8_t>(~jbRefresh);
  if (!directory_) return;
  const TParameter* to_show = service_->ParameterToShow();
  const TParameter* selected = to_show ? to_show : SelectedParameter();
  const int32_t select_upid = selected ? selected->DeviceUPID() : -1;
  const bool filter = DisplayModes.RelParFilterMode != "Disabled";
  TListItem* to_select = nullptr;
  ListView->BeginUpdate();
  ListView->Clear();
  for (TParameter* child = directory_->FirstChild(); child; child = child->NextSibling()) {
    if ((filter && !child->IsRelevant()) || !child->CanRead(access_mask_)) continue;
    TListItem* item = ListView->Add();
    item->Data = child;
    // A radio directory has a value and gets the full columns; another directory gets just its
    // caption and image.
    if (child->IsDirType() && !IsRadioDir(*child)) {
      item->SetCaption(child->Caption());
      item->SetImageIndex(DirectoryImage(*child));
    } else {
      FillItem(*item, *child);
    }
    if (child->DeviceUPID() != select_upid) continue;
    to_select = item;
    // Taken back only when its row is found here; otherwise it stays set for the list that holds
    // it.
    if (child == to_show) service_->SetParameterToShow(nullptr);
  }
  ListView->EndUpdate();
  if (to_select) {
    ListView->SetSelected(to_select);
    ListView->SetItemFocused(to_select);
  }
  UpdateValues();
}

std::string TParAppViewForm::UPIDText(const TParameter& parameter) const {
  const TParameter* shown = &parameter;
  // ReadValues does not read numbers above 0xFFFF from the device, and they are not shown either.
  // A radio child with such a number shows its parent's, another parameter nothing.
  if (parameter.DeviceUPID() > 0xFFFF) {
    if (!IsRadioChild(parameter) || !parameter.Parent()) return "";
    shown = parameter.Parent();
  }
  const bool hex = DisplayModes.UPIDDispMode == "HEX";
  auto text = [hex](int32_t upid) {
    // The number 255 shows as 00FFh in HEX mode and as 255 otherwise.
    return hex ? Format("%4.4X", static_cast<uint32_t>(upid)) + "h" : std::to_string(upid);
  };
  std::string result = text(shown->DeviceUPID());
  // User level 15 also sees the second number where the two differ: "100 (200)" is device UPID 100
  // with UPID 200.
  if (device_ && device_->GetUserLevel() == 15 && shown->UPID() != shown->DeviceUPID()) {
    result += " (" + text(shown->UPID()) + ")";
  }
  return result;
}

void TParAppViewForm::FillItem(TListItem& item, TParameter& parameter) {
  const TUnitSystem system = ListUnitSystem();
  const std::string mode = parameter.GetDisplayMode();
  std::string scale, offset, minimum, maximum, default_text;
  if (const auto* integer = dynamic_cast<const TGenericIntParameter*>(&parameter)) {
    const TDeviceUnit* scale_unit = FindParScaleTarget(*integer).Unit;
    const TUnitInfo unit = (scale_unit ? *scale_unit : integer->Unit()).GetUnitInfo(system);
    scale = RealText(unit.Scale) + " " + unit.Caption;
    offset = RealText(unit.Offset) + " " + unit.Caption;
    // If just the maximum throws, the minimum found before it stays in the row.
    try {
      minimum = integer->GetMinText(system, mode).WithUnit();
      maximum = integer->GetMaxText(system, mode).WithUnit();
    } catch (const Exception&) {
      // limits that depend on an unread value show once it is read
    }
    default_text = parameter.GetDefaultText(system, mode).WithUnit();
  } else if (const auto* text = dynamic_cast<const TStringParameter*>(&parameter)) {
    maximum = std::to_string(text->MaxSize()) + " Characters";
    default_text = parameter.GetDefaultText(system, mode).Value;
  } else {
    default_text = DefaultText(parameter);
  }
  item.SetCaption(parameter.Caption());
  // Starts at column 1. The first two texts are the places of Value and Raw Data, which
  // UpdateItemValue fills, so they must stay in front.
  const std::string columns[] = {"", "", UPIDText(parameter), parameter.TypeName(), scale,
                                 offset, minimum, maximum, default_text,
                                 parameter.CanWrite(access_mask_) ? "RW" : "R"};
  int index = 0;
  for (const std::string& column : columns) item.SetSubItem(index++, column);
  item.SetCut(!parameter.CanWrite(access_mask_));
  item.SetImageIndex(-1);
}

void TParAppViewForm::UpdateValues() {
  bool invalid = false;
  for (int i = 0; i < ListView->Count(); ++i) {
    TListItem& item = *ListView->Item(i);
    auto& parameter = *static_cast<TParameter*>(item.Data);
    // Plain directories have no value to show; counted as unread, they would set off rereads for
    // nothing.
    if (parameter.IsDirType() && !IsRadioDir(parameter)) continue;
    UpdateItemValue(item, parameter);
    invalid = invalid || !parameter.IsValid();
  }
  // Counted until every value is read, not from the last rebuild: each read that makes a value
  // valid rebuilds the lists, and a value that the drive never answers would be read for ever.
  if (!invalid) {
    reread_count_ = 0;
  } else if (reread_count_ < 3 && !(jobs_ & jbRead)) {
    // While a value stays unread the count goes 1, 2, 3, and the fourth pass asks for nothing. A
    // read already waiting is not counted again.
    ++reread_count_;
    RequestJob(jbRead);
  }
}

void TParAppViewForm::UpdateItemValue(TListItem& item, TParameter& parameter) {
  if (!parameter.IsValid()) {
    if (parameter.IsDirType() && !IsRadioDir(parameter)) return;
    item.SetSubItem(kValue - 1, "***");
    item.SetSubItem(kRawData - 1, "***");
    item.SetImageIndex(-1);
    return;
  }
  item.SetImageIndex(ImageOf(parameter));
  const TUnitSystem system = ListUnitSystem();
  const TParameterValueText text = ParShownValue(parameter, system);
  const auto* integer = dynamic_cast<const TGenericIntParameter*>(&parameter);
  std::string value;
  if (integer && integer->ValueIsUPID()) {
    value = text.Value + " " + ParLinkText(*integer, access_mask_);
  } else {
    value = text.Value + " " + text.Unit;
    if (integer && integer->ScaleFromUPID()) value += ParLinkScaleText(*integer, system);
  }
  if (value.size() > 96) value.resize(96);
  item.SetSubItem(kValue - 1, value);
  item.SetSubItem(kRawData - 1, IsRadioChild(parameter)
                                    ? parameter.GetChildValueText(DisplayModes.RawDataDispMode)
                                    : parameter.GetRawText(DisplayModes.RawDataDispMode));
  // Selecting a row fills the editor just then; a value that arrives later is put there from here.
  if (item.Selected()) UpdateEditor();
}

// Brings the edit field in line with the selected row. It is emptied and disabled first, so the
// early returns for no selection and for a plain directory leave nothing to edit.
void TParAppViewForm::UpdateEditor() {
  EdValue->SetText("");
  EdValue->SetEnabled(false);
  TParameter* parameter = SelectedParameter();
  const auto* link = dynamic_cast<const TGenericIntParameter*>(parameter);
  UPIDBrowserAct->SetVisible(link && link->ValueIsUPID());
  if (!parameter) {
    StatusBar->SetPanelText(1, "");
    return;
  }
  if (parameter->IsDirType() && !IsRadioDir(*parameter)) return;
  if (parameter->IsValid()) EdValue->SetText(ParEditText(*parameter, ListUnitSystem()));
  // Does not depend on validity: a writable parameter that is still unread can be given a value,
  // starting from an empty field.
  EdValue->SetEnabled(parameter->CanWrite(access_mask_));
  StatusBar->SetPanelText(1, "Path:\\\\" + parameter->GetPathName());
}

// Checks the typed text and asks for the write. A yes/no parameter ignores the text and passes an
// empty one, which WriteValue takes as a toggle. The write runs later in ServeRequest, so until
// then the editor shows the present value again.
void TParAppViewForm::ActEnterExecute() {
  TParameter* parameter = SelectedParameter();
  if (!parameter || !parameter->CanWrite(access_mask_)) {
    UpdateEditor();
    ListView->SetFocus();
    return;
  }
  std::string text;
  if (!parameter->IsBoolType()) {
    const TParValueEntry entry =
        ReadParValueEntry(*parameter, EdValue->Text(), ListUnitSystem());
    if (!entry.Accepted) {
      MessageDlg(entry.Message, mtError, mbOK);
      EdValue->SetText(entry.EditText);
      EdValue->SelectAll();
      return;
    }
    text = entry.WriteText;
  }
  RequestModify(*parameter, text);
  UpdateEditor();
  ListView->SetFocus();
}

void TParAppViewForm::ActCancelExecute() {
  UpdateEditor();
  ListView->SetFocus();
}

void TParAppViewForm::OpenSelected() {
  TParameter* parameter = SelectedParameter();
  if (!parameter) return;
  if (parameter->IsDirType()) {
    SelectInTree(*parameter);  // which deactivates this view: nothing may follow
    return;
  }
  if (!parameter->CanWrite(access_mask_)) return;
  if (parameter->IsBoolType()) {
    RequestModify(*parameter, "");
  } else {
    EdValue->SetFocus();
  }
}

void TParAppViewForm::ListViewKeyPress(char& key) {
  // Control characters stay with the list. The cast matters where char is signed: 0xB5 would be
  // -75 there and be taken for a control character.
  if (static_cast<unsigned char>(key) <= 31 || !EdValue->Enabled()) return;
  EdValue->SetText(std::string(1, key));
  EdValue->SetFocus();
  key = 0;
}

void TParAppViewForm::ListViewMouseDown(TMouseButton button) {
  // The second press of a double click arrives after OnDblClick and must not start a drag. Reading
  // the flag also resets it, so the next press can drag again.
  if (std::exchange(double_clicked_, false)) return;
  TParameter* parameter = SelectedParameter();
  if (button != mbLeft || !parameter) return;
  const int32_t device_upid = parameter->DeviceUPID();
  if (device_upid >= 1 && device_upid <= 0xFFFE) {
    ListView->BeginDrag(false, static_cast<TPropertyObject*>(parameter));
  }
}

void TParAppViewForm::StatusBarDblClick() {
  if (TClipboard* clipboard = Clipboard()) clipboard->SetText(StatusBar->PanelText(1));
}

// Reads the parameters that have a row, so those left out by the filter or the access mask are not
// asked for. PrepareUpdate and ExecuteUpdate enclose the requests.
void TParAppViewForm::ReadValues() {
  service_->PrepareUpdate(client_);
  for (int i = 0; i < ListView->Count(); ++i) {
    auto& parameter = *static_cast<TParameter*>(ListView->Item(i)->Data);
    const int32_t device_upid = parameter.DeviceUPID();
    if (device_upid >= 1 && device_upid <= 0xFFFF) {
      parameter.Invalidate(client_);
      parameter.Update(client_);
    } else if (IsRadioChild(parameter) && parameter.Parent()) {
      parameter.Parent()->Invalidate(client_);
      parameter.Parent()->Update(client_);
    }
  }
  client_.Wait(KxInfinite);
  service_->ExecuteUpdate(client_);
  client_.UpdateRequest();
  jobs_ &= static_cast<uint8_t>(~jbRead);
}

// Sets and sends the one pending parameter between PrepareModify and ExecuteModify. The closing
// call runs even when the new value is refused, so the service's modify is completed either way.
void TParAppViewForm::WriteValue() {
  client_.Wait(KxInfinite);
  service_->PrepareModify(client_);
  if (pending_parameter_) {
    try {
      TParameter& parameter = *pending_parameter_;
      // An empty text toggles a yes/no parameter. Its present value is looked up here, at the time
      // of writing, and not when the user asked.
      if (parameter.IsBoolType() && pending_text_.empty()) {
        parameter.SetBoolValue(!parameter.GetBoolValue());
      } else {
        parameter.SetValueText(pending_text_, ListUnitSystem(), parameter.GetDisplayMode());
      }
      parameter.Modify(client_);
    } catch (const Exception& error) {
      MessageDlg(error.Message(), mtError, mbOK);
    }
  }
  service_->ExecuteModify(client_);
  // Frees the slot, also after a refused value, so RequestModify accepts the next write.
  pending_parameter_ = nullptr;
  pending_text_.clear();
  client_.UpdateRequest();
  jobs_ &= static_cast<uint8_t>(~jbWrite);
}

}  // namespace tav
