/*
 * Shows the variables of one section in a list where they can be read, written, edited, added,
 * copied and removed. The form outlives the sections it shows: Activated takes one up, and
 * Deactivated drops the pointers into it. Reading, writing and removing go through one slot,
 * pending_: Request fills it and asks for a turn, HandleRequestTurn serves it, and
 * HandleServiceUpdate refreshes the list and wakes the task. CyclicReadTask sends its reads the
 * same way, one variable per turn, and shares active_, pending_, pass_complete_ and signal_ with
 * the window's handlers.
 */
#include "data/views/var_app_view_form.h"

#include <optional>
#include <utility>
#include <vector>

#include "data/display/display_modes.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_manager.h"
#include "data/variables/dir_item.h"
#include "data/variables/types/int_var_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_client.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "data/views/par_link_target.h"
#include "data/views/upid_browser_form.h"
#include "data/views/var_copy.h"
#include "data/views/var_values_csv.h"
#include "device/devices/device.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/properties/property_window.h"
#include "device/views/application_view.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/keys.h"

namespace tav {

namespace {

// Compared with GetVarTypeCode: only this type is toggled by a double click in the value editor.
constexpr int32_t kBool16Code = 7;
constexpr int32_t kDeveloperLevel = 15;
// The virtual key codes of the function keys are consecutive.
constexpr uint16_t kF2 = VK_F1 + 1;

// Metric when there is no unit manager.
TUnitSystem ListUnitSystem() { return UnitManager ? UnitManager->UnitSystem() : usMetric; }

// The user's access mask of a level, as parameters take it.
uint8_t ParameterAccessMask(int32_t user_level) {
  // Each case yields its own bits, and NewVariableByUPID keeps only those in 0x55: level 15 is
  // left with 0x10, level 7 with 0x04, level 3 with 0x01 and any other level with 0x40.
  switch (user_level) {
    case 15:
      return 0x30;
    case 7:
      return 0x0C;
    case 3:
      return 0x03;
    default:
      return 0x40;
  }
}

TParameterService* ParametersOf(const TDevice& device) {
  if (!device.HasService("ParameterService")) return nullptr;
  // The pointer cast gives null for a service of another type, so callers have one test for both
  // cases.
  return dynamic_cast<TParameterService*>(&device.GetService("ParameterService"));
}

// Characters that start overtyping the value from the list: a minus sign and hexadecimal digits. F
// therefore does, while T does not.
bool IsValueKey(char key) {
  return key == '-' || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F') ||
         (key >= 'a' && key <= 'f');
}

}  // namespace

TVarAppViewForm::TVarAppViewForm(TComponent* owner, TApplicationView& view)
    : TForm(owner), view_(view) {
  SetName("VarAppViewForm");
  SetCaption("VarAppViewForm");

  ActionList = new TActionList(this);
  auto add_action = [this](const char* caption, const char* hint) {
    // Owned by the action list, because the loop that sets OnUpdate finds the actions among its
    // components.
    auto* action = new TAction(ActionList);
    action->SetCaption(caption);
    action->SetHint(hint);
    return action;
  };
  AcProperties = add_action("Edit &Properties", "Edit Properties");
  AcProperties->OnExecute = [this](TComponent&) { AcPropertiesExecute(); };
  AcReadAll = add_action("Read All", "Read All Variables");
  AcReadAll->OnExecute = [this](TComponent&) { AcReadAllExecute(); };
  AcNewSInt32Var = add_action("New S&Int32 Variable", "New SInt32 Variable");
  AcNewBoolVar = add_action("New &Boolean Variable", "New Bit Variable");
  AcNewStrVar = add_action("New &String Variable", "New String Variable");
  AcReadVar = add_action("Read Variable", "Read Variable");
  AcReadVar->OnExecute = [this](TComponent&) { AcReadVarExecute(); };
  AcWriteVar = add_action("Write Variable", "Write Variable");
  AcWriteVar->OnExecute = [this](TComponent&) { AcWriteVarExecute(); };
  AcRemoveVar = add_action("&Remove", "Remove");
  AcRemoveVar->ShortCut = VK_DELETE;
  AcRemoveVar->SetEnabled(false);
  AcRemoveVar->OnExecute = [this](TComponent&) { AcRemoveVarExecute(); };
  AcNewSInt16Var = add_action("New SInt16 Variable", "New SInt16 Variable");
  AcNewUInt16Var = add_action("New UInt16 Variable", "New UInt16 Variable");
  ActShowDetails = add_action("Show Details", "Show Details");
  ActShowDetails->OnExecute = [this](TComponent&) { ActShowDetailsExecute(); };
  AcCopyVar = add_action("Copy Var", "");
  AcCopyVar->OnExecute = [this](TComponent&) { AcCopyVarExecute(); };
  AcNewFloat32Var = add_action("New Float32", "New Float 32");
  // Captioned, as the tool bar shows no pictures: a blank button could not be found.
  AcReadAllCyc = add_action("Read Cyclically", "Read All Variables Cycled");
  // The check button shows the action's state: a click turns cyclic reading on or off.
  AcReadAllCyc->OnExecute = [this](TComponent&) {
    // CyclicReadTask looks at the button, not at this action, to see whether cyclic reading is on.
    AcReadAllCyc->SetChecked(!AcReadAllCyc->Checked());
  };
  AcNewUInt32Var = add_action("New U&Int32 Variable", "New UInt32 Variable");
  AcNewUInt8Var = add_action("New UInt8 Variable", "");
  AcNewSInt8Var = add_action("New SInt8 Variable", "");
  AcNewWithUPID = add_action("UPID", "New with UPID");
  AcNewWithUPID->OnExecute = [this](TComponent&) { AcNewWithUPIDExecute(); };
  ActNewTavFloat32 = add_action("New TavFloat32", "New TavFloat 32");
  const std::pair<TAction*, const char*> types[] = {
      {AcNewSInt8Var, "SInt8"},          {AcNewUInt8Var, "UInt8"},
      {AcNewSInt16Var, "SInt16"},        {AcNewUInt16Var, "UInt16"},
      {AcNewSInt32Var, "SInt32"},        {AcNewUInt32Var, "UInt32"},
      {AcNewBoolVar, "Bool16"},          {AcNewStrVar, "String"},
      {AcNewFloat32Var, "FloatIEEE754"}, {ActNewTavFloat32, "TavFloat"}};
  for (size_t i = 0; i < std::size(types); ++i) {
    TAction* action = types[i].first;
    // Relies on the table's order: the first six entries are the integer types. Their action is
    // passed on so that NewVariable can put it on the tool button; the other types pass null.
    TAction* integer = i < 6 ? action : nullptr;
    const std::string type_name = types[i].second;
    // Name and action are captured by value, as the loop's variables are gone when the action
    // runs.
    action->OnExecute = [this, type_name, integer](TComponent&) {
      NewVariable(type_name, integer);
    };
  }
  // Every action's update runs the one check of the window's state.
  for (int i = 0; i < ActionList->ComponentCount(); ++i) {
    if (auto* action = dynamic_cast<TAction*>(ActionList->Components(i))) {
      action->OnUpdate = [this](TComponent&) { ActionsUpdate(); };
    }
  }

  MainPanel = new TPanel(this);
  MainPanel->SetAlign(alClient);
  MainPanel->BevelOuter = bvNone;
  MainPanel->SetParent(this);
  ToolPanel = new TPanel(this);
  ToolPanel->SetHeight(24);
  ToolPanel->SetAlign(alTop);
  ToolPanel->BevelOuter = bvNone;
  ToolPanel->SetParent(MainPanel);
  ToolBar1 = new TToolBar(this);
  ToolBar1->SetAlign(alClient);
  ToolBar1->SetParent(ToolPanel);
  auto add_button = [this](TAction* action, TToolButtonStyle style = tbsButton) {
    auto* button = new TToolButton(this);
    button->Style = style;
    button->SetAction(action);
    button->SetParent(ToolBar1);
    return button;
  };
  ToolButton10 = add_button(ActShowDetails);
  add_button(nullptr, tbsSeparator);
  ToolButton3 = add_button(AcProperties);
  add_button(nullptr, tbsSeparator);
  BtNewVar = add_button(AcNewSInt32Var);
  ToolButton4 = add_button(AcNewBoolVar);
  ToolButton5 = add_button(AcNewStrVar);
  ToolButton15 = add_button(AcNewFloat32Var);
  ToolButton16 = add_button(AcNewWithUPID);
  add_button(nullptr, tbsSeparator);
  ToolButton7 = add_button(AcReadVar);
  ToolButton8 = add_button(AcWriteVar);
  ToolButton1 = add_button(AcReadAll);
  CycReadBtn = add_button(AcReadAllCyc, tbsCheck);
  CycReadBtn->SetHint("Read All Variables Cyclically");  // its own, not its action's
  add_button(nullptr, tbsSeparator);
  ToolButton9 = add_button(AcRemoveVar);

  ListView = new TExpListView(this);
  ListView->SetAlign(alClient);
  ListView->SetParent(MainPanel);
  TFont font = ListView->Font();
  font.Name = "MS Sans Serif";
  font.Size = 9;  // 12 pixels
  ListView->SetFont(font);
  const struct {
    const char* caption;
    int width;
  } columns[] = {{"Name", 160}, {"Value", 100}, {"RawData", 50}, {"UPID", 50},
                 {"Type", 50},  {"Scale", 50},  {"Offset", 50},  {"Attr", 50}};
  // The order must match the column constants, such as kValue and kRawData, and the cells in
  // FillRow.
  for (const auto& column : columns) ListView->AddColumn(column.caption, column.width);
  ListView->OnSelectItem = [this](TComponent&, TListItem*, bool) {
    // Selection changes made while a section is being taken up or dropped must not reach the
    // inspector or focus_variable_.
    if (!active_) return;
    TVarItem* variable = SelectedVariable();
    // An empty selection does not overwrite it, so the next RefreshList can select the same
    // variable again.
    if (variable) focus_variable_ = variable;
    ShowInspector(variable);
    PlaceValueEditor();
  };
  ListView->OnEnter = [this](TComponent&) {
    if (TVarItem* variable = SelectedVariable()) focus_variable_ = variable;
    ShowInspector(SelectedVariable());
    PlaceValueEditor();
  };
  ListView->OnExit = [this](TComponent&) {
    // The inspector shows a variable only while the list has the focus; OnEnter fills it again.
    if (PropertyInspector) PropertyInspector->Clear();
    PlaceValueEditor();
  };
  ListView->OnDblClick = [this](TComponent&) { ListViewDblClick(); };
  ListView->OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState shift) {
    ListViewKeyDown(key, shift);
  };
  ListView->OnKeyPress = [this](TComponent&, char& key) { ListViewKeyPress(key); };
  ListView->OnMouseDown = [this](TComponent&, TMouseButton button, TShiftState, int, int) {
    ListViewMouseDown(button);
  };
  ListView->OnColumnResize = [this](TComponent&, int, int) { PlaceValueEditor(); };
  ListView->OnEndColumnResize = [this](TComponent&, int column, int width) {
    KeepColumnWidth(column, width);
    PlaceValueEditor();
  };
  ListView->OnScroll = [this](TComponent&) { PlaceValueEditor(); };

  ValueEditor = new TEdit(this);
  TFont red = ValueEditor->Font();
  red.Color = clRed;
  ValueEditor->SetFont(red);
  ValueEditor->SetHeight(16);
  ValueEditor->Borderless = true;  // the cell's own lines frame it
  ValueEditor->SetVisible(false);
  ValueEditor->SetParent(MainPanel);
  ValueEditor->OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState shift) {
    ValueEditorKeyDown(key, shift);
  };
  ValueEditor->OnDblClick = [this](TComponent&) { ValueEditorDblClick(); };

  PopupMenu1 = new TPopupMenu(this);
  AddMenuItem(PopupMenu1->Items(), AcRemoveVar);
  AddMenuItem(PopupMenu1->Items(), nullptr);
  AddMenuItem(PopupMenu1->Items(), ActShowDetails);
  // Blank and hidden until Activated lends it to the host as the entry for the inspector.
  ObjectInspector1 = AddMenuItem(PopupMenu1->Items(), nullptr);
  ObjectInspector1->SetVisible(false);
  ListView->SetPopupMenu(PopupMenu1);
  PopupMenu2 = new TPopupMenu(this);
  for (TAction* action : {AcNewSInt8Var, AcNewUInt8Var, AcNewSInt16Var, AcNewUInt16Var,
                          AcNewSInt32Var, AcNewUInt32Var}) {
    AddMenuItem(PopupMenu2->Items(), action);
  }
  // The button's own action makes one integer type; its menu offers all six.
  BtNewVar->SetPopupMenu(PopupMenu2);
  PopupMenu3 = new TPopupMenu(this);
  AddMenuItem(PopupMenu3->Items(), ActNewTavFloat32);
  AddMenuItem(PopupMenu3->Items(), AcNewFloat32Var);
  ToolButton15->SetPopupMenu(PopupMenu3);

  // The host shows this panel, with all controls on it, in place of the form's window.
  view_.SetPanel(*MainPanel);
  view_.OnExecuteAction = [](TAction&, bool&) {};
  view_.OnUpdateAction = [](TAction&, bool&) {};
  client_.OnUpdate = [this](TServiceClient&) { HandleServiceUpdate(); };
  client_.OnRequest = [this](TServiceClient&) { HandleRequestTurn(); };
  link_.OnCreated = [this] { Created(); };
  link_.OnActivated = [this] { Activated(); };
  link_.OnDeactivated = [this] { Deactivated(); };
  // Ends the task together with the view; the signal it waits on stays until the form goes.
  link_.OnDestroyed = [this] { task_.reset(); };
}

// The task uses the signal, the client and the controls, so it has to end before any of them is
// destroyed.
TVarAppViewForm::~TVarAppViewForm() { task_.reset(); }

// Each rank includes the bits of those below it: 0x15 contains 0x05, which contains 0x01. An
// unknown name still gets 0x01 and so may read what carries that bit.
uint8_t TVarAppViewForm::ReadMaskOf(const std::string& user_name) {
  if (SameText(user_name, "DEVELOPER")) return 0x15;
  if (SameText(user_name, "SERVICE")) return 0x05;
  return 0x01;
}

// The read masks shifted left by one: 0x15 becomes 0x2A, 0x05 becomes 0x0A and 0x01 becomes 0x02.
// Unlike for reading, an unknown name gets nothing.
uint8_t TVarAppViewForm::WriteMaskOf(const std::string& user_name) {
  if (SameText(user_name, "DEVELOPER")) return 0x2A;
  if (SameText(user_name, "SERVICE")) return 0x0A;
  if (SameText(user_name, "USER")) return 0x02;
  return 0x00;
}

void TVarAppViewForm::Created() {
  if (VariableManager) {
    client_.ShowDetails = VariableManager->ShowDetails;
    for (int32_t i = 0; i < TVariableManager::kColumnCount; ++i) {
      // A new window starts with the widths that KeepColumnWidth stored from earlier ones.
      client_.SetColumnWidth(i, VariableManager->GetColumnWidth(i));
    }
  }
  // Created before the task, which waits on it from its first step.
  signal_ = std::make_unique<TKxSignal>();
  task_ = std::make_unique<TKxTask>("VarViewer");
  task_->OnExecute = [this](TKxTask& task) { CyclicReadTask(task); };
  // Makes the task's first step a wait without a limit, which Activated ends.
  active_ = false;
  task_->Start();
}

void TVarAppViewForm::Activated() {
  section_ = link_.Data<TDirItem>();
  // Without a section, active_ stays false and the task keeps waiting.
  if (!section_) return;
  const TModelItem* item = view_.ModelItem();
  read_position_ = 0;
  const std::string user = item->GetInfo("UserName");
  read_mask_ = ReadMaskOf(user);
  write_mask_ = WriteMaskOf(user);
  // ActionsUpdate compares these with the current modes to notice a change of display.
  upid_mode_ = DisplayModes.UPIDDispMode;
  raw_mode_ = DisplayModes.RawDataDispMode;
  ListView->SetSmallImages(link_.Images());
  link_.LendInspectorAction(*ObjectInspector1);
  TViewLink::Inspect(*section_);
  service_ = &section_->Service();
  // Cleared before connecting, so that a request left over from another section is not served for
  // this one.
  pending_ = rqNone;
  client_.Connect(service_->Provider());
  // Needs section_, service_ and the masks set above. active_ is still false, so selection changes
  // made here have no side effects.
  RefreshList();
  ListView->SetSelected(nullptr);
  ListView->SetVisible(false);
  ListView->SetVisible(true);
  PlaceValueEditor();
  ApplyColumnWidths();
  // An export asked for in another section must not open its dialog here.
  export_after_read_ = false;
  // Set only when list and client are ready; the signal that follows wakes the task to look again.
  active_ = true;
  signal_->SetSignal(true);
}

void TVarAppViewForm::Deactivated() {
  // With the details hidden, their columns are 0 wide, and storing that would lose the widths to
  // restore.
  if (client_.ShowDetails) {
    for (int i = 0; i < TVariableClient::kColumnCount; ++i) {
      client_.SetColumnWidth(i, ListView->Column(i).Width);
    }
  }
  // First, so that clearing the list below does not run the selection handler.
  active_ = false;
  pending_ = rqNone;
  section_ = nullptr;
  service_ = nullptr;
  focus_variable_ = nullptr;  // the section may go while another is shown
  // A drag started in ListViewMouseDown carries a pointer to a variable of this section.
  ListView->EndDrag();
  ListView->Clear();
  ValueEditor->SetVisible(false);
  if (PropertyInspector) PropertyInspector->Clear();
}

void TVarAppViewForm::KeepColumnWidth(int column, int width) {
  // Columns out of range and negative widths are ignored.
  if (column < 0 || column >= TVariableClient::kColumnCount || width < 0) return;
  client_.SetColumnWidth(column, width);
  if (VariableManager) VariableManager->SetColumnWidth(column, width);
}

void TVarAppViewForm::ApplyColumnWidths() {
  const bool details = client_.ShowDetails;
  ActShowDetails->SetHint(details ? "Hide Details" : "Show Details");
  for (int i = 0; i < TVariableClient::kColumnCount; ++i) {
    // Width 0 hides a column. Name and Value stand before kRawData and keep their width in either
    // state.
    ListView->SetColumnWidth(i, details || i < kRawData ? client_.GetColumnWidth(i) : 0);
  }
  PlaceValueEditor();
}

void TVarAppViewForm::ActShowDetailsExecute() {
  if (client_.ShowDetails) {
    client_.ShowDetails = false;
    ActShowDetails->SetHint("Show Details");
    ActShowDetails->SetCaption("Show Details");
    for (int i = kRawData; i < TVariableClient::kColumnCount; ++i) {
      // Stored before the column is set to 0, so that showing the details again brings back the
      // user's width.
      client_.SetColumnWidth(i, ListView->Column(i).Width);
      ListView->SetColumnWidth(i, 0);
    }
  } else {
    client_.ShowDetails = true;
    ActShowDetails->SetHint("Hide Details");
    ActShowDetails->SetCaption("Hide Details");
    for (int i = kRawData; i < TVariableClient::kColumnCount; ++i) {
      ListView->SetColumnWidth(i, client_.GetColumnWidth(i));
    }
  }
  PlaceValueEditor();
}

bool TVarAppViewForm::Online() const {
  // Also false without a service, which disables the reading and writing actions while no section
  // is shown.
  return service_ && service_->Device().DeviceType() == dtOnline;
}

bool TVarAppViewForm::Writable(const TVarItem& variable) const {
  return (variable.Permission() & write_mask_) != 0;
}

bool TVarAppViewForm::UserSection() const {
  return section_ && section_->Kind() == vkUserDefined;
}

void TVarAppViewForm::ActionsUpdate() {
  // Noted before the refresh, so that one change of mode fills the list once, although this runs
  // for each action's update.
  if (DisplayModes.UPIDDispMode != upid_mode_ || DisplayModes.RawDataDispMode != raw_mode_) {
    upid_mode_ = DisplayModes.UPIDDispMode;
    raw_mode_ = DisplayModes.RawDataDispMode;
    if (section_) RefreshList();
  }
  const TVarItem* selected = SelectedVariable();
  const bool online = Online();
  AcProperties->SetEnabled(selected && selected->IsUserDefined());
  AcReadAll->SetEnabled(online);
  AcReadAllCyc->SetEnabled(online);
  AcReadVar->SetEnabled(online && selected);
  AcWriteVar->SetEnabled(online && selected && Writable(*selected));
  // In a user section any variable can be removed, elsewhere only a user defined one.
  AcRemoveVar->SetEnabled(selected && (selected->IsUserDefined() || UserSection()));
  for (TAction* action : {AcNewSInt32Var, AcNewBoolVar, AcNewStrVar, AcNewSInt16Var,
                          AcNewUInt16Var, AcNewFloat32Var, AcNewUInt32Var, AcNewUInt8Var,
                          AcNewSInt8Var, ActNewTavFloat32}) {
    action->SetEnabled(UserSection());
  }
  AcNewWithUPID->SetEnabled(UserSection() && UPIDBrowserForm);
}

void TVarAppViewForm::Request(TRequest request) {
  // There is a single slot: a request made while another waits is dropped, not queued.
  if (pending_ != rqNone || !client_.IsConnected()) return;
  // Filled before the turn is asked for, so that HandleRequestTurn finds it however soon the turn
  // comes.
  pending_ = request;
  // A client that still holds its turn serves the request at its next step.
  if (!client_.Pending()) client_.Request();
}

void TVarAppViewForm::AcReadVarExecute() { Request(rqRead); }

void TVarAppViewForm::AcWriteVarExecute() { Request(rqWrite); }

void TVarAppViewForm::AcReadAllExecute() {
  // Holding Ctrl while choosing "Read All" also exports the values once they have been read.
  const bool ctrl = (RequireApplication().Desktop().HeldKeys() & ssCtrl) != 0;
  Request(ctrl ? rqReadAllExport : rqReadAll);
}

void TVarAppViewForm::AcRemoveVarExecute() { Request(rqRemove); }

void TVarAppViewForm::HandleRequestTurn() {
  // Emptied before serving, so that a new request can be placed while this one runs.
  const TRequest request = std::exchange(pending_, rqNone);
  if (request == rqNone || !service_) {
    // With nothing left to serve the turn is given back, so that it does not stay with this
    // window.
    client_.Release();
    return;
  }
  switch (request) {
    case rqRead:
    case rqWrite: {
      // Opened and closed even if no row is selected, to keep the pair balanced.
      service_->BeginUpdate();
      if (TVarItem* variable = SelectedVariable()) {
        if (request == rqRead) {
          variable->RequestRead();
          focus_variable_ = variable;
        } else if (Writable(*variable)) {
          variable->RequestWrite();
          focus_variable_ = variable;
        }
      }
      service_->EndOfUpdate();
      break;
    }
    case rqReadAll:
      ReadAllVariables();
      break;
    case rqReadAllExport:
      ReadAllVariables();
      // Only noted here: HandleServiceUpdate does the export once the list shows the values read.
      export_after_read_ = true;
      break;
    case rqRemove:
      RemoveSelected();
      break;
    case rqCyclicRead:
      ReadNextVariable();
      break;
    default:
      break;
  }
}

void TVarAppViewForm::ReadAllVariables() {
  service_->BeginUpdate();
  // Goes by the rows, so variables that are hidden or that the user may not read are not
  // requested.
  for (int i = 0; i < ListView->Count(); ++i) {
    static_cast<TVarItem*>(ListView->Item(i)->Data)->RequestRead();
  }
  service_->EndOfUpdate();
}

void TVarAppViewForm::ReadNextVariable() {
  const int count = ListView->Count();
  if (count == 0) return;
  // The list may have become shorter since the last turn.
  if (read_position_ >= count) read_position_ = 0;
  service_->BeginUpdate();
  static_cast<TVarItem*>(ListView->Item(read_position_)->Data)->RequestRead();
  service_->EndOfUpdate();
  // With 3 rows the turns read rows 0, 1 and 2; the third sets pass_complete_, for which the task
  // pauses before it starts again at 0.
  if (read_position_ == count - 1) {
    pass_complete_ = true;
    read_position_ = 0;
  } else {
    ++read_position_;
  }
}

void TVarAppViewForm::RemoveSelected() {
  service_->BeginUpdate();
  if (TListItem* row = ListView->Selected()) {
    const int index = row->Index();
    // Chosen before the deletion, while the neighbours can still be found: removing row 3 moves
    // the selection to row 2, removing row 0 to the row after it. With a single row there is no
    // neighbour to take.
    if (index > 0) {
      focus_variable_ = static_cast<TVarItem*>(ListView->Item(index - 1)->Data);
    } else if (ListView->Count() > 1) {
      focus_variable_ = static_cast<TVarItem*>(ListView->Item(1)->Data);
    }
    static_cast<TVarItem*>(row->Data)->Delete();
  }
  service_->EndOfUpdate();
}

void TVarAppViewForm::HandleServiceUpdate() {
  // What was deleted is freed once the listeners were told: the window keeps none of it.
  if (focus_variable_ &&
      (focus_variable_->TestState(vsDeleted) || focus_variable_->Section().IsDeleted())) {
    focus_variable_ = nullptr;
  }
  // Tested before RefreshList, which would go through the deleted section. Rows and editor go too,
  // as they refer to its variables.
  if (section_ && section_->IsDeleted()) {
    // The section is freed after this update: nothing of it may stay.
    focus_variable_ = nullptr;
    ListView->Clear();
    ValueEditor->SetVisible(false);
    section_ = nullptr;
    return;
  }
  RefreshList();
  if (export_after_read_) {
    // Cleared before the dialog opens, so that a service update arriving meanwhile does not open a
    // second one. The signal is also set first, so that the task need not wait for the user.
    export_after_read_ = false;
    signal_->SetSignal(true);
    ExportValues();
  } else if (pending_ == rqNone) {
    signal_->SetSignal(true);
  }
}

void TVarAppViewForm::ExportValues() {
  TSaveDialog dialog(nullptr);
  dialog.OverwritePrompt = true;
  dialog.Filter = "Variable values(*.csv)|*.csv";
  dialog.DefaultExt = "csv";
  // Cancelling the dialog writes nothing.
  if (!dialog.Execute()) return;
  try {
    SaveValuesCsv(dialog.FileName());
  } catch (const Exception& error) {
    MessageDlg(error.Message(), mtError, mbOK);
  }
}

void TVarAppViewForm::SaveValuesCsv(const std::string& file_name) {
  std::vector<TVarValuesRow> rows;
  for (int i = 0; i < ListView->Count(); ++i) {
    const auto& variable = *static_cast<const TVarItem*>(ListView->Item(i)->Data);
    // A user defined variable is known by its address, so -1 stands in place of a UPID. A value
    // not read yet becomes an empty field, not the dashes shown in the list.
    rows.push_back({variable.Name(), variable.IsUserDefined() ? -1 : variable.DeviceUPID(),
                    variable.IsValid() ? variable.GetValueText() : "",
                    variable.GetRawText(DisplayModes.RawDataDispMode)});
  }
  SaveVarValuesCsv(file_name, rows);
}

void TVarAppViewForm::WaitSignal(TKxTask& task, int32_t timeout_ms) {
  signal_->SetSignal(false);
  task.WaitFor(*signal_, timeout_ms);
}

// Each call takes one step and ends in a wait, so the task does not spin. The tests go from the
// most general reason to wait to the one case in which a read is requested.
void TVarAppViewForm::CyclicReadTask(TKxTask& task) {
  if (!active_ || !client_.IsConnected()) {
    WaitSignal(task, KxInfinite);
  } else if (pending_ == rqCyclicRead) {
    // The last cyclic request has not had its turn yet.
    WaitSignal(task, KxInfinite);
  } else if (pending_ != rqNone || !CycReadBtn->Down()) {
    // A request of the user goes first. The wait is limited because pressing the cyclic button
    // sets no signal and has to be noticed by looking again.
    WaitSignal(task, kIdlePoll);
  } else if (pass_complete_) {
    pass_complete_ = false;
    // A pause between two passes over the list.
    WaitSignal(task, kPassPause);
  } else {
    DebugInfo("Variable View: Variable Service Request");
    // One variable per request, which lets the user's own requests in between.
    Request(rqCyclicRead);
    WaitSignal(task, KxInfinite);
  }
}

TVarItem* TVarAppViewForm::SelectedVariable() const {
  TListItem* row = ListView->Selected();
  return row ? static_cast<TVarItem*>(row->Data) : nullptr;
}

TListItem* TVarAppViewForm::ItemOf(const TVarItem& variable) const {
  for (int i = 0; i < ListView->Count(); ++i) {
    // Data holds the TVarItem address that RefreshList put there, so the comparison needs no cast.
    // A variable without a row gives null.
    if (ListView->Item(i)->Data == &variable) return ListView->Item(i);
  }
  return nullptr;
}

std::string TVarAppViewForm::UPIDText(const TVarItem& variable) const {
  if (variable.IsUserDefined()) return variable.GetAddressText() + "h (Address)";
  const bool hex = DisplayModes.UPIDDispMode == "HEX";
  auto text = [hex](int32_t upid) {
    // Pads to four digits: 42 becomes 002A.
    return hex ? Format("%4.4X", static_cast<uint32_t>(upid)) : std::to_string(upid);
  };
  const std::string suffix = hex ? "h" : "";
  std::string result = text(variable.DeviceUPID()) + suffix;
  // Developers also see the variable's own number where the two differ: 300 and 42 give "300 (42)"
  // in decimal and "012Ch (002Ah)" in hexadecimal.
  if (service_->Device().GetUserLevel() == kDeveloperLevel &&
      variable.DeviceUPID() != variable.UPID()) {
    result += " (" + text(variable.UPID()) + suffix + ")";
  }
  return result;
}

std::string TVarAppViewForm::ScaleText(const TVarItem& variable) const {
  if (!variable.UPIDScale()) return "";
  const TParameterService* parameters = ParametersOf(service_->Device());
  if (!parameters) return "";
  // Asks for decimal text whatever raw mode is shown, because StrToInt64 parses it.
  const int64_t raw = StrToInt64(variable.GetRawText("DEC"));
  return ScaleTargetText(FindScaleTarget(*parameters, variable.UPIDScaleUPID()),
                         ListUnitSystem(), raw);
}

// Updates the rows in place instead of rebuilding the list: row n is given the nth visible
// variable, and only texts that differ are written. Repeated reads thus leave selection and scroll
// position alone as far as possible.
void TVarAppViewForm::RefreshList() {
  if (!service_) {
    MessageDlg("VariableService not assigned!", mtError, mbOK);
    return;
  }
  if (!section_) return;
  TVarItem* to_select = focus_variable_;
  // The remembered variable may be deleted or belong to another section; the selected row then
  // decides.
  if (to_select && (to_select->TestState(vsDeleted) || &to_select->Section() != section_)) {
    to_select = nullptr;
  }
  // Read before the loop, which gives the rows other variables.
  if (!to_select) to_select = SelectedVariable();
  if (to_select && to_select->TestState(vsDeleted)) to_select = nullptr;
  bool updating = false;
  auto begin_change = [this, &updating] {
    // Opens the list's update at the first real change and only once; the EndUpdate below runs
    // under the same flag.
    if (!std::exchange(updating, true)) ListView->BeginUpdate();
  };
  int row_count = 0;
  TListItem* select_row = nullptr;
  for (int32_t i = 0; i < section_->GetVarCount(); ++i) {
    TVarItem& variable = section_->GetVarItem(i);
    if ((variable.Permission() & read_mask_) == 0 || !variable.TestState(vsShown) ||
        variable.TestState(vsDeleted)) {
      continue;
    }
    TListItem* row;
    // Existing rows are used up first, new ones are added only beyond them.
    if (row_count < ListView->Count()) {
      row = ListView->Item(row_count);
    } else {
      begin_change();
      row = ListView->Add();
    }
    ++row_count;
    row->Data = &variable;
    if (row->Caption() != variable.Name()) {
      begin_change();
      row->SetCaption(variable.Name());
    }
    FillRow(*row, variable, updating);
    if (&variable == to_select) select_row = row;
  }
  if (select_row) {
    // Done after the loop, since a variable may have moved to another row. Without a match the
    // selection is left as it is.
    ListView->SetSelected(select_row);
    ListView->SetItemFocused(select_row);
  }
  // Surplus rows go from the end, so the rows just filled keep their index.
  while (ListView->Count() > row_count) {
    begin_change();
    ListView->Delete(ListView->Count() - 1);
  }
  if (updating) ListView->EndUpdate();
  PlaceValueEditor();
}

// The updating flag is the caller's: if a cell here opens the list's update, RefreshList closes
// it.
void TVarAppViewForm::FillRow(TListItem& row, TVarItem& variable, bool& updating) {
  std::string scale, offset;
  // Only integer variables have a scale and an offset to show; for others both cells stay empty.
  if (dynamic_cast<const TIntVarItem*>(&variable)) {
    scale = FloatToStr(variable.GetScale()) + " " + variable.GetUnitText();
    offset = FloatToStr(variable.GetOffset()) + " " + variable.GetUnitText();
  }
  const bool valid = variable.IsValid();
  // One cell for each column after Name, so index 0 is Value and index 1 RawData. Until a variable
  // has been read, both show dashes.
  const std::string cells[] = {
      valid ? variable.GetValueText() + ScaleText(variable) : "---",
      valid ? variable.GetRawText(DisplayModes.RawDataDispMode) : "---",
      UPIDText(variable),
      TVariableManager::GetVarTypeCaption(variable.GetVarTypeCode()),
      scale,
      offset,
      Writable(variable) ? "RW" : "R"};
  for (int index = 0; index < static_cast<int>(std::size(cells)); ++index) {
    // Writing only what differs spares the list needless repainting during cyclic reading.
    if (index < row.SubItemCount() && row.SubItem(index) == cells[index]) continue;
    // Values change at every read; the rest only with the list's make-up.
    if (index > 1 && !std::exchange(updating, true)) ListView->BeginUpdate();
    row.SetSubItem(index, cells[index]);
  }
}

// Over the selected row's Value cell where the list shows it, so that a typed value goes to the
// variable in sight; hidden while the row is scrolled out of view.
void TVarAppViewForm::PlaceValueEditor() {
  const TListItem* row = ListView->Selected();
  const TVarItem* variable = SelectedVariable();
  const std::optional<TRect> cell = row ? ListView->ItemRect(row->Index(), kValue) : std::nullopt;
  // A variable the user may not write never gets an editor, so F2 and typing in the list have no
  // effect on it.
  if (!cell || !variable || !Writable(*variable)) {
    ValueEditor->SetVisible(false);
    return;
  }
  // The cell is measured from the list, but the editor lies on MainPanel, so the list's own
  // position is added.
  ValueEditor->SetBounds(ListView->Left() + cell->Left, ListView->Top() + cell->Top,
                         cell->Width(), cell->Height());
  // While the user types, a refresh may move the editor but must not replace the text.
  if (!ValueEditor->Focused()) ValueEditor->SetText(variable->GetValueText());
  ValueEditor->SetVisible(true);
}

void TVarAppViewForm::ValueEditorKeyDown(uint16_t& key, TShiftState shift) {
  TVarItem* variable = SelectedVariable();
  if (shift != 0 || !variable) return;
  if (key == VK_RETURN) {
    key = 0;
    // Unchanged text is not set again; Enter then only returns to the list.
    if (ValueEditor->Text() != variable->GetValueText()) {
      try {
        variable->SetValueText(ValueEditor->Text());
      } catch (const Exception& error) {
        MessageDlg(error.Message(), mtError, mbOK);
        ValueEditor->SelectAll();
        // Focus and text stay in the editor, ready to be corrected.
        return;
      }
    }
    // The focus has to leave first: PlaceValueEditor reloads the text only when the editor is not
    // focused, and then shows the value as the variable formats it.
    ListView->SetFocus();
    PlaceValueEditor();
  } else if (key == VK_ESCAPE) {
    key = 0;
    // Escape puts the variable's value back before leaving.
    ValueEditor->SetText(variable->GetValueText());
    ListView->SetFocus();
  }
}

void TVarAppViewForm::ValueEditorDblClick() {
  TVarItem* variable = SelectedVariable();
  if (!variable || variable->GetVarTypeCode() != kBool16Code) return;
  const std::string text = ValueEditor->Text();
  std::string toggled = text;
  // Both tests look at the original text, so the second cannot undo the first. Any other text is
  // passed on unchanged.
  if (SameText(text, "TRUE")) toggled = "FALSE";
  if (SameText(text, "FALSE")) toggled = "TRUE";
  ValueEditor->SetText(toggled);
  try {
    variable->SetValueText(toggled);
  } catch (const Exception& error) {
    MessageDlg(error.Message(), mtError, mbOK);
  }
}

void TVarAppViewForm::ListViewKeyDown(uint16_t& key, TShiftState shift) {
  if (shift == 0 && key == VK_RETURN) {
    key = 0;
    if (TVarItem* variable = SelectedVariable()) {
      focus_variable_ = variable;
      // The host may not offer this action, hence the test for null.
      if (TAction* inspector = view_.HostAction("ObjectInspectorAct")) inspector->Execute();
    }
  } else if (shift == 0 && key == kF2) {
    // The editor is visible only over a writable variable in sight, so nothing else needs
    // checking.
    if (ValueEditor->Visible()) ValueEditor->SetFocus();
  } else if (shift == ssCtrl) {
    if (key == VK_LEFT || key == 'R') {
      // Update runs ActionsUpdate first, so that the action is enabled or disabled for the present
      // selection and connection before it is executed.
      AcReadVar->Update();
      AcReadVar->Execute();
    } else if (key == VK_RIGHT || key == 'W') {
      AcWriteVar->Update();
      AcWriteVar->Execute();
    } else if (key == VK_DOWN || key == 'C') {
      // Needs no Update, as the handler checks the selection and the section itself.
      AcCopyVar->Execute();
    } else {
      // Other Ctrl combinations keep their key and so remain available to the list.
      return;
    }
    key = 0;
  }
}

void TVarAppViewForm::ListViewKeyPress(char& key) {
  if (!IsValueKey(key) || !ValueEditor->Visible()) return;
  // Focus comes before the text: leaving the list runs PlaceValueEditor, which could otherwise put
  // the old value over the character typed.
  ValueEditor->SetFocus();
  ValueEditor->SetText(std::string(1, key));
  key = 0;
}

void TVarAppViewForm::ListViewDblClick() {
  TVarItem* variable = SelectedVariable();
  if (!variable) return;
  focus_variable_ = variable;
  PlaceValueEditor();
  if (TAction* inspector = view_.HostAction("ObjectInspectorAct")) inspector->Execute();
}

void TVarAppViewForm::ListViewMouseDown(TMouseButton button) {
  TVarItem* variable = SelectedVariable();
  if (button == mbLeft && variable) {
    // The pointer is cast to its property base class, so a receiver can take it without knowing
    // TVarItem.
    ListView->BeginDrag(false, static_cast<TPropertyObject*>(variable));
  }
}

void TVarAppViewForm::ShowInspector(TVarItem* variable) {
  // There may be no inspector at all.
  if (!PropertyInspector) return;
  if (variable) {
    PropertyInspector->ShowProperties(*variable, variable->Properties());
  } else {
    PropertyInspector->Clear();
  }
}

void TVarAppViewForm::AcPropertiesExecute() {
  if (TAction* inspector = view_.HostAction("ObjectInspectorAct")) inspector->Execute();
}

void TVarAppViewForm::NewVariable(const std::string& type_name, TAction* integer_action) {
  if (!UserSection()) return;
  TListItem* row = ListView->Selected();
  // The new variable goes after the selected one; -1 is passed when no row is selected.
  const int32_t after = row ? section_->IndexOf(*static_cast<TVarItem*>(row->Data)) : -1;
  // Remembered so that the next RefreshList selects the new variable.
  focus_variable_ = &section_->AddVarItem("", "", vkUserDefined, after, type_name);
  // The tool button takes over the integer type used last and offers it for the next click.
  if (integer_action) BtNewVar->SetAction(integer_action);
}

void TVarAppViewForm::AcCopyVarExecute() {
  TVarItem* source = SelectedVariable();
  if (!source || !UserSection()) return;
  const int32_t after = section_->IndexOf(*source);
  try {
    TRef<TSLDictionary> definition = source->GetDefinition();
    // Name and address are worked out before anything is added, so an error in either leaves the
    // section unchanged.
    const std::string name = VarCopyName(*section_, source->Name());
    const std::string address =
        VarCopyAddress(definition->Exists("Address") ? definition->GetString("Address") : "0000",
                       source->GetDataSize());
    TVarItem& copy = section_->AddVarItem("", "", vkUserDefined, after, source->VarType());
    // Replaces the source's name and address in the definition before the copy loads it; the other
    // entries are taken over as they are.
    definition->SetString("Caption", name);
    definition->SetString("Address", address);
    copy.LoadDefinition(*definition);
    focus_variable_ = &copy;
  } catch (const Exception& error) {
    MessageDlg(error.Message(), mtError, mbOK);
  }
}

void TVarAppViewForm::AcNewWithUPIDExecute() {
  if (!UserSection() || !UPIDBrowserForm) return;
  // UPID 0 names nothing, so the browser opens at the parameter root. Closing it without OK gives
  // -1.
  const int32_t upid = UPIDBrowserForm->Execute(service_->Device(), 0);
  if (upid >= 0) NewVariableByUPID(upid);
}

void TVarAppViewForm::NewVariableByUPID(int32_t upid) {
  if (!UserSection()) return;
  TDevice& device = service_->Device();
  auto& parameters = dynamic_cast<TParameterService&>(device.GetService("ParameterService"));
  const uint8_t mask = ParameterAccessMask(device.GetUserLevel());
  bool added = false;
  if (TParameter* parameter = parameters.GetParameterByDeviceUPID(upid);
      parameter && parameter->CanRead(mask)) {
    if (TVarItem* mirror = section_->AddParameterVariable(*parameter, vkDevice)) {
      // The new variable has no value of its own yet: it shows dashes until it has been read.
      mirror->ClearState(vsValid);
      added = true;
    }
  }
  // Reduces the mask to its read bits: 0x0C becomes 0x04.
  const uint8_t read_bits = mask & 0x55;
  // Searched even if a parameter was found, so a UPID that names both adds two variables.
  if (const TVarItem* variable = service_->FindVarItemByUPID(upid);
      variable && (variable->Permission() & read_bits) != 0 &&
      (variable->Section().Permission() & read_bits) != 0) {
    section_->CopyVarItem(*variable).ClearState(vsValid);
    added = true;
  }
  if (added) return;
  // Also shown when the UPID exists but the user may not read it. In hexadecimal mode 42 is
  // reported as 002Ah.
  MessageDlg(DisplayModes.UPIDDispMode == "HEX"
                 ? Format("UPID: %4.4Xh not found!", static_cast<uint32_t>(upid))
                 : Format("UPID: %d not found!", upid),
             mtError, mbOK);
}

}  // namespace tav
