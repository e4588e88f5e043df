/*
 * Shows a device's command table as a list beside an edit panel and carries the user's changes to
 * the service. The edit_ fields are a working copy of entry entry_number_: LoadEntry fills them,
 * ShowEditor draws them, the field handlers change them and ApplyEntry sends them back.
 * ServiceUpdated refills list and copy from the service, which drops edits not yet applied.
 * Activated has to find the service before entries can be shown or edited. The update handlers of
 * the actions decide from the service's state what is enabled.
 */
#include "drive/forms/command_table_view_form.h"

#include <algorithm>
#include <exception>

#include "data/display/display_modes.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/language/language_text.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/properties/property_window.h"
#include "device/views/application_view.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "data/views/upid_browser_form.h"
#include "drive/command_table/command_table_parameter_text.h"
#include "drive/command_table/command_table_service.h"
#include "drive/control_panel/control_panel_manager.h"
#include "drive/control_panel/control_panel_service.h"
#include "drive/forms/command_table_printout.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/dialogs/print_dialog.h"

namespace tav {

namespace {

constexpr int kProblemImage = 115;
constexpr intptr_t kOpenProjectTag = 11;
constexpr intptr_t kSaveTag = 12;
constexpr intptr_t kPrintTag = 15;
constexpr int kLabelWidth = 150;
constexpr int kFieldLeft = 160;
constexpr int kFieldWidth = 170;
constexpr int kEditRowHeight = 26;

std::string TrimLeft(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? "" : text.substr(first);
}

struct TTypeRange {
  int64_t Min;
  int64_t Max;
  const char* Name;
};

// The default covers mpUInt32 and also a number outside the enumeration, which is then held to
// 0..4294967295.
TTypeRange RangeOf(int32_t par_type) {
  switch (par_type) {
    case mpSInt32:
      return {-2147483648LL, 2147483647LL, "32 Bit Signed Integer"};
    case mpSInt16:
      return {-32768, 32767, "16 Bit Signed Integer"};
    case mpUInt16:
      return {0, 65535, "16 Bit Unsigned Integer"};
    default:
      return {0, 4294967295LL, "32 Bit Unsigned Integer"};
  }
}


// A hex value with the sign bit of a signed type set is negative, whatever digits stand above it;
// one without it keeps them, so that too many digits fail the range check.
int64_t SignFilled(int32_t par_type, int64_t value) {
  // For mpSInt16, FFFFh has bit 15 set and becomes -1, while 12345h has it clear, stays 74565 and
  // fails the range check in ReadValue. 63 marks the unsigned types, whose value is returned as it
  // is.
  const int sign_bit = par_type == mpSInt32 ? 31 : par_type == mpSInt16 ? 15 : 63;
  if (sign_bit == 63 || ((value >> sign_bit) & 1) == 0) return value;
  return value | static_cast<int64_t>(~uint64_t{0} << sign_bit);
}

// The parameter read bits of a user level; other levels keep the mask they had.
uint8_t AccessMaskOf(int32_t user_level, uint8_t mask) {
  switch (user_level) {
    case 1:
      return 0x40;
    case 3:
      return 0x03;
    case 7:
      return 0x0C;
    case 15:
      return 0x30;
    default:
      return mask;
  }
}

}  // namespace

TCommandTableViewForm::TCommandTableViewForm(TComponent* owner, TApplicationView& view)
    : TForm(owner), view_(view) {
  SetName("CommandTableViewForm");
  SetCaption("Command Table");
  SetBounds(0, 0, 1060, 560);
  // Comes first because the tool buttons and the popup menu are handed the action pointers made
  // here.
  BuildActions();
  Panel = new TPanel(this);
  Panel->SetAlign(alClient);
  Panel->SetParent(this);
  ToolBar1 = new TToolBar(this);
  ToolBar1->SetHeight(26);
  ToolBar1->SetAlign(alTop);
  ToolBar1->SetParent(Panel);
  UploadSpdBtn = new TToolButton(this);
  UploadSpdBtn->SetAction(Upload);
  UploadSpdBtn->SetParent(ToolBar1);
  DownloadSpdBtn = new TToolButton(this);
  DownloadSpdBtn->SetAction(Download);
  DownloadSpdBtn->SetParent(ToolBar1);
  WarnPanel = new TPanel(this);
  WarnPanel->SetBounds(60, 0, 360, 24);
  WarnPanel->SetParent(ToolBar1);
  // Stays hidden until DownloadUpdate finds the device online and the table modified.
  WarnPanel->SetVisible(false);
  ChangeWarnBtn = new TButton(this);
  ChangeWarnBtn->SetAlign(alClient);
  ChangeWarnBtn->SetParent(WarnPanel);
  BuildEditPanel();
  BuildList();
  StatusBar = new TStatusBar(this);
  StatusBar->AddPanel(120);
  StatusBar->AddPanel(100);
  StatusBar->AddPanel(1000);
  StatusBar->SetPanelText(0, "Command Table");
  StatusBar->SetAlign(alBottom);
  StatusBar->SetParent(this);

  // These handlers are set before Activated connects the client, so an update that follows the
  // connection finds its way to ServiceUpdated.
  client_.OnUpdate = [this](TServiceClient&) { ServiceUpdated(); };
  client_.OnRequest = [](TServiceClient& client) { client.Release(); };
  // The modes last drawn are kept so that DownloadUpdate can notice a change and redraw.
  upid_mode_ = DisplayModes.UPIDDispMode;
  raw_mode_ = DisplayModes.RawDataDispMode;
  view_.SetPanel(*Panel);
  view_.SetStatusBar(*StatusBar);
  link_.OnActivated = [this] { Activated(); };
  view_.OnExecuteAction = [this](TAction& action, bool& handled) {
    ExecuteViewAction(action, handled);
  };
  view_.OnUpdateAction = [this](TAction& action, bool& handled) {
    UpdateViewAction(action, handled);
  };
}

void TCommandTableViewForm::BuildActions() {
  ActionList1 = new TActionList(this);
  // Ties an action to a pair of member functions. Both are captured by value, since the parameters
  // of this helper are gone by the time the action fires.
  const auto add = [this](const char* caption, const char* hint, auto execute, auto update) {
    auto* action = new TAction(ActionList1);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->OnExecute = [this, execute](TComponent&) { (this->*execute)(); };
    action->OnUpdate = [this, update](TComponent&) { (this->*update)(); };
    return action;
  };
  Upload = add("Upload from Controller", "Upload Command Table from Controller",
               &TCommandTableViewForm::UploadExecute, &TCommandTableViewForm::UploadUpdate);
  Upload->SetImageIndex(44);
  Download = add("Download to Controller", "Download Command Table to Controller",
                 &TCommandTableViewForm::DownloadExecute, &TCommandTableViewForm::DownloadUpdate);
  Download->SetImageIndex(45);
  DeleteTable = add("Delete All", "Delete all Entries of the Command Table",
                    &TCommandTableViewForm::DeleteTableExecute,
                    &TCommandTableViewForm::DeleteTableUpdate);
  DeleteEntry = add("Delete Entry", "", &TCommandTableViewForm::DeleteEntryExecute,
                    &TCommandTableViewForm::DeleteEntryUpdate);
  CreateEntry = add("Create Entry", "", &TCommandTableViewForm::CreateEntryExecute,
                    &TCommandTableViewForm::CreateEntryUpdate);
  const auto add_selection = [this](const char* caption, void (TCommandTableViewForm::*execute)()) {
    auto* action = new TAction(ActionList1);
    action->SetCaption(caption);
    action->OnExecute = [this, execute](TComponent&) { (this->*execute)(); };
    // The selection actions share one update method, so the action is captured to tell it which
    // one to enable.
    action->OnUpdate = [this, action](TComponent&) { SelectionUpdate(*action); };
    return action;
  };
  DeleteSelection = add_selection("Delete", &TCommandTableViewForm::DeleteSelectionExecute);
  CopySelection = add_selection("Copy", &TCommandTableViewForm::CopySelectionExecute);
  CutSelection = add_selection("Cut", &TCommandTableViewForm::CutSelectionExecute);
  PasteSelection = add("PasteSelection", "", &TCommandTableViewForm::PasteSelectionExecute,
                       &TCommandTableViewForm::PasteSelectionUpdate);
}

void TCommandTableViewForm::BuildEditPanel() {
  EditPanel = new TPanel(this);
  EditPanel->SetWidth(kFieldLeft + kFieldWidth + 90);
  EditPanel->SetAlign(alLeft);
  EditPanel->SetParent(Panel);
  int top = 8;
  // The helpers hold top by reference, so a control lands on the row that is current when the
  // helper is called. Advance top between rows and not between the controls of one row.
  const auto label = [this, &top](const char* caption) {
    auto* created = new TLabel(this);
    created->SetCaption(caption);
    created->SetBounds(8, top + 3, kLabelWidth, 17);
    created->SetParent(EditPanel);
    return created;
  };
  const auto edit = [this, &top](int width) {
    auto* created = new TEdit(this);
    created->SetBounds(kFieldLeft, top, width, 23);
    created->SetParent(EditPanel);
    created->OnKeyPress = [this](TComponent&, char& key) { EditKeyPress(key); };
    return created;
  };
  const auto combo = [this, &top](int left, int width) {
    auto* created = new TComboBox(this);
    created->SetBounds(left, top, width, 23);
    created->SetParent(EditPanel);
    created->OnKeyPress = [this](TComponent&, char& key) { EditKeyPress(key); };
    return created;
  };
  const TNotifyEvent inspect_service = [this](TComponent&) { InspectService(); };
  const TNotifyEvent inspect_command = [this](TComponent&) { InspectCommand(); };
  CommandIDLbl = label("Entry ID:");
  CommandIDEdt = edit(60);
  CommandIDEdt->SetReadOnly(true);
  top += kEditRowHeight;
  CommandNameLbl = label("Entry Name:");
  CommandNameEdt = edit(kFieldWidth);
  // The text is read when the field is left, not at each key, so the working copy lags behind
  // while the user types.
  CommandNameEdt->OnExit = [this](TComponent&) { CommandNameEdtExit(); };
  CommandNameEdt->OnEnter = inspect_service;
  top += kEditRowHeight;
  CommandCategoryLbl = label("Motion Command Category:");
  CommandCategoryCbo = combo(kFieldLeft, kFieldWidth);
  CommandCategoryCbo->OnChange = [this](TComponent&) { CommandCategoryCboChange(); };
  CommandCategoryCbo->OnEnter = inspect_command;
  top += kEditRowHeight;
  CommandTypeLbl = label("Motion Command Type:");
  CommandTypeCbo = combo(kFieldLeft, kFieldWidth);
  CommandTypeCbo->OnChange = [this](TComponent&) { CommandTypeCboChange(); };
  CommandTypeCbo->OnEnter = inspect_command;
  CmdHelpIco = new TLabel(this);
  CmdHelpIco->SetCaption("?");
  CmdHelpIco->SetBounds(kFieldLeft + kFieldWidth + 6, top + 3, 12, 17);
  CmdHelpIco->SetParent(EditPanel);
  CmdHelpIco->OnClick = [this](TComponent&) { MotionCmdHelpClick(); };
  // The two IDs share the row of the command type, which is why top is not advanced here.
  // ShowEditor shows either the type or the IDs, never both.
  MotionCmdMasterIDLbl = label("Motion Command Master ID:");
  MotionCmdMasterIDCbo = combo(kFieldLeft, 70);
  MotionCmdMasterIDCbo->OnChange = [this](TComponent&) {
    // The item index is the ID itself, because Activated fills the box in order from 00h to FFh.
    // The sub ID box works alike with 0h to Fh.
    edit_master_id_ = MotionCmdMasterIDCbo->ItemIndex();
  };
  MotionCmdMasterIDCbo->OnEnter = inspect_command;
  MotionCmdSubIDLbl = new TLabel(this);
  MotionCmdSubIDLbl->SetCaption("Sub ID:");
  MotionCmdSubIDLbl->SetBounds(kFieldLeft + 80, top + 3, 45, 17);
  MotionCmdSubIDLbl->SetParent(EditPanel);
  MotionCmdSubIDCbo = combo(kFieldLeft + 130, 60);
  MotionCmdSubIDCbo->OnChange = [this](TComponent&) {
    edit_sub_id_ = MotionCmdSubIDCbo->ItemIndex();
  };
  MotionCmdSubIDCbo->OnEnter = inspect_command;
  // The rows are made once, for the largest number shown, and ShowEditor later reveals as many as
  // the command has values. The handlers capture row by value, as the loop variable does not
  // outlive the loop.
  for (int row = 0; row < kParameterRows; ++row) {
    top += kEditRowHeight;
    ParLbl[row] = label("");
    ParEdt[row] = edit(110);
    ParEdt[row]->OnExit = [this, row](TComponent&) { ParEdtExit(row); };
    ParEdt[row]->OnEnter = inspect_command;
    ParInfoLbl[row] = new TLabel(this);
    ParInfoLbl[row]->SetBounds(kFieldLeft + 116, top + 3, kFieldWidth - 26, 17);
    ParInfoLbl[row]->SetParent(EditPanel);
  }
  top += kEditRowHeight + 4;
  UPIDBrowserBtn = new TButton(this);
  UPIDBrowserBtn->SetCaption("UPID Browser..");
  UPIDBrowserBtn->SetBounds(kFieldLeft, top, 110, 25);
  UPIDBrowserBtn->SetParent(EditPanel);
  UPIDBrowserBtn->OnClick = [this](TComponent&) { UPIDBrowserExecute(); };
  top += kEditRowHeight + 4;
  AutoExeSeqCmdChkBox = new TCheckBox(this);
  AutoExeSeqCmdChkBox->SetCaption("Auto execute new command on next cycle");
  AutoExeSeqCmdChkBox->SetBounds(8, top, 300, 19);
  AutoExeSeqCmdChkBox->SetParent(EditPanel);
  AutoExeSeqCmdChkBox->OnClick = [this](TComponent&) { AutoExeSeqCmdChkBoxClick(); };
  AutoExeSeqCmdChkBox->OnKeyPress = [this](TComponent&, char& key) { EditKeyPress(key); };
  AutoExeSeqCmdChkBox->OnEnter = inspect_service;
  top += kEditRowHeight;
  NextSeqCmdIDLbl = label("ID of Sequenced Entry:");
  NextSeqCmdIDEdt = edit(60);
  NextSeqCmdIDEdt->OnExit = [this](TComponent&) { NextSeqCmdIDExit(); };
  NextSeqCmdIDEdt->OnEnter = inspect_service;
  NextSeqCmdNameLbl = new TLabel(this);
  NextSeqCmdNameLbl->SetBounds(kFieldLeft + 66, top + 3, 200, 17);
  NextSeqCmdNameLbl->SetParent(EditPanel);
  top += kEditRowHeight + 4;
  ApplyBtn = new TButton(this);
  ApplyBtn->SetCaption("Apply");
  ApplyBtn->SetBounds(kFieldLeft, top, 90, 25);
  ApplyBtn->SetParent(EditPanel);
  ApplyBtn->OnClick = [this](TComponent&) { ApplyBtnClick(); };
}

void TCommandTableViewForm::BuildList() {
  ListView = new TListView(this);
  ListView->SetName("ListView");
  ListView->SetAlign(alClient);
  ListView->SetParent(Panel);
  ListView->MultiSelect = true;
  ListView->AddColumn("ID", 55);
  ListView->AddColumn("Name", 96);
  ListView->AddColumn("Type", 202);
  // Sub-items count from the column after "ID": 0 is the name, 1 the type, and the parameters
  // start at 2. FillList writes the sequenced entry to sub-item 10, so kParameterRows and that
  // number have to agree. Columns past the fourth parameter start with width 0.
  for (int column = 1; column <= kParameterRows; ++column) {
    ListView->AddColumn("Par " + std::to_string(column), column <= 4 ? 100 : 0);
  }
  ListView->AddColumn("Sequenced Entry", 100);
  ListView->OnSelectItem = [this](TComponent&, TListItem* item, bool selected) {
    SelectTableEntry(item, selected);
  };
  ListView->OnDblClick = [this](TComponent&) { ListViewDblClick(); };
  ListView->OnKeyPress = [this](TComponent&, char& key) { ListViewKeyPress(key); };
  ListView->OnEnter = [this](TComponent&) { InspectService(); };
  PopupMenu1 = new TPopupMenu(this);
  for (TAction* action :
       {DeleteSelection, CopySelection, CutSelection, PasteSelection, CreateEntry, DeleteTable}) {
    TMenuItem* item = AddMenuItem(PopupMenu1->Items(), action);
    if (action == PasteSelection) item->SetCaption("Paste");
  }
  ObjectInspector1 = new TMenuItem(&PopupMenu1->Items());
  ObjectInspector1->SetVisible(false);  // until a host lends its action
  ListView->SetPopupMenu(PopupMenu1);
}

// ---- the view ----

bool TCommandTableViewForm::DeviceOnline() const { return service_ && service_->DeviceOnline(); }

bool TCommandTableViewForm::CtrlHeld() const {
  return (RequireApplication().Desktop().HeldKeys() & ssCtrl) != 0;
}

void TCommandTableViewForm::Activated() {
  service_ = link_.Data<TCommandTableService>();
  if (!service_) return;
  ToolBar1->SetImages(link_.Images());
  ListView->SetSmallImages(link_.Images());
  link_.LendInspectorAction(*ObjectInspector1);
  const TMotionCmdCatalogue& catalogue = service_->ControlPanel()->Catalogue();
  const std::vector<TMotionCmd*>* first =
      catalogue.GetCmdTabCategoryCount() > 0 ? catalogue.GetCmdTabCategory(0) : nullptr;
  // FillCommandTypes looks for edit_command_ in the category shown, so the first command of
  // category 0 is chosen to match the index set further down. The pointer is null when there is no
  // category or the first one is empty.
  edit_command_ = first && !first->empty() ? first->front() : nullptr;
  edit_master_id_ = 0;
  edit_sub_id_ = 0;
  service_->ResetParameterValues(edit_command_, edit_values_);
  // The IDs do not depend on the device, so a box that already holds 256 items is left alone when
  // the view is activated again.
  if (MotionCmdMasterIDCbo->Items().Count() != 256) {
    MotionCmdMasterIDCbo->Items().Clear();
    for (int id = 0; id < 256; ++id) MotionCmdMasterIDCbo->Items().Add(Format("%02Xh", id));
  }
  if (MotionCmdSubIDCbo->Items().Count() != 16) {
    MotionCmdSubIDCbo->Items().Clear();
    for (int id = 0; id < 16; ++id) MotionCmdSubIDCbo->Items().Add(Format("%Xh", id));
  }
  // The categories come from this service's control panel, so they are rebuilt at each activation.
  CommandCategoryCbo->Items().Clear();
  for (int32_t c = 0; c < catalogue.GetCmdTabCategoryCount(); ++c) {
    CommandCategoryCbo->Items().Add(catalogue.GetCmdTabCategoryName(c));
  }
  CommandCategoryCbo->SetItemIndex(0);
  FillCommandTypes();
  CommandNameEdt->SetText("");
  InspectService();
  client_.Connect(service_->Provider());
  // Has to come before FillList, whose parameter texts are made with this mask.
  access_mask_ = AccessMaskOf(service_->Device().GetUserLevel(), access_mask_);
  FillList();
  // Entry numbers run from 1 and list rows from 0, hence the - 1 below. A remembered number of 0
  // becomes 1, and one past the table becomes its last entry. std::clamp needs a count of at least
  // 1 for this.
  entry_number_ = std::clamp(service_->CurrentEntry, 1, service_->GetEntryCount());
  service_->CurrentEntry = entry_number_;
  ListView->SetSelected(ListView->Item(entry_number_ - 1));
  multi_select_ = false;
  LoadEntry();
  ShowEditor();
  UpdateStatusBar();
}

void TCommandTableViewForm::ExecuteViewAction(TAction& action, bool& handled) {
  if (action.Tag == kSaveTag) {
    handled = true;
  } else if (action.Tag == kPrintTag) {
    handled = true;
    PrintCommandTable();
  }
}

void TCommandTableViewForm::UpdateViewAction(TAction& action, bool& handled) {
  // Leaving before handled is set keeps this form from claiming actions with other tags.
  if (action.Tag != kOpenProjectTag && action.Tag != kSaveTag && action.Tag != kPrintTag) return;
  action.SetEnabled(true);
  handled = true;
}

void TCommandTableViewForm::ServiceUpdated() {
  if (!service_) return;
  FillList();
  entry_number_ = std::clamp(service_->CurrentEntry, 1, service_->GetEntryCount());
  // With a filled clipboard FillList has just set the row selection from the entries' marks, so
  // the current entry is not selected on top of it.
  if (!service_->ClipboardFilled()) ListView->SetSelected(ListView->Item(entry_number_ - 1));
  LoadEntry();
  ShowEditor();
  UpdateStatusBar();
}

// ---- the list ----

std::string TCommandTableViewForm::DefinedName(int32_t number) const {
  // A number out of range and an undefined entry both give an empty name, so a caller may pass a
  // link it has not checked.
  if (number < 1 || number > service_->GetEntryCount()) return "";
  const TCommandTableEntry& entry = service_->GetEntry(number);
  return entry.EntryDefined ? entry.Name : "";
}

void TCommandTableViewForm::FillList() {
  const int32_t count = service_->GetEntryCount();
  const TCommandTableParameterText texts(*service_);
  ListView->BeginUpdate();
  while (ListView->Count() > count) ListView->Delete(ListView->Count() - 1);
  while (ListView->Count() < count) ListView->Add();
  for (int32_t number = 1; number <= count; ++number) {
    TCommandTableEntry& entry = service_->GetEntry(number);
    TListItem* row = ListView->Item(number - 1);
    row->SetCaption(std::to_string(number));
    row->Data = &entry;
    // Rows are selected from the marks only while the clipboard is filled; otherwise the selection
    // is cleared here and the caller selects the current entry.
    row->SetSelected(service_->ClipboardFilled() && entry.Marked);
    // Rows are kept from the last fill, so their texts and images are wiped first. Without this an
    // entry deleted since then would go on showing its old cells.
    for (int sub = 0; sub < kParameterRows + 3; ++sub) {
      row->SetSubItem(sub, "");
      row->SetSubItemImage(sub, -1);
    }
    if (!entry.EntryDefined) continue;
    row->SetSubItem(0, entry.Name);
    // The IDs stand in for the name of an unknown command: master ID 12h with sub ID 3h reads
    // "Unknown Command: 123xh".
    row->SetSubItem(1, entry.HasUnknownCommand()
                           ? Format("Unknown Command: %02X%Xxh", entry.RawMasterID, entry.RawSubID)
                           : entry.MotionCmd->Name);
    for (int i = 0; i < kParameterRows; ++i) {
      bool problem = false;
      row->SetSubItem(2 + i, texts.Get(entry, i, true, access_mask_, problem));
      row->SetSubItemImage(2 + i, problem ? kProblemImage : -1);
    }
    const int32_t next = entry.NextSeqCmdID;
    // Numbers outside 1..count, such as the -1 for no sequence, read "None". A link to an
    // undefined entry is kept in the table and flagged with the problem image.
    if (next < 1 || next > count) {
      row->SetSubItem(10, "None");
    } else if (service_->GetEntry(next).EntryDefined) {
      row->SetSubItem(10, std::to_string(next) + " (" + service_->GetEntry(next).Name + ")");
    } else {
      row->SetSubItem(10, std::to_string(next) + " (Not existing)");
      row->SetSubItemImage(10, kProblemImage);
    }
  }
  ListView->EndUpdate();
}

void TCommandTableViewForm::SelectTableEntry(TListItem*, bool) {
  // The row passed in is ignored and the list is asked for its first selected row, so the result
  // is the same whichever row raised the event. With nothing selected, the entry loaded last stays
  // in the panel.
  const TListItem* first = ListView->Selected();
  if (!service_ || !first) return;
  multi_select_ = ListView->SelCount() > 1;
  entry_number_ = first->Index() + 1;
  // The number is also kept in the service, so that ServiceUpdated and a later activation return
  // to the same entry.
  service_->CurrentEntry = entry_number_;
  LoadEntry();
  ShowEditor();
  UpdateStatusBar();
}

void TCommandTableViewForm::ListViewDblClick() {
  if (!service_) return;
  if (service_->GetEntry(entry_number_).EntryDefined) {
    if (CommandNameEdt->Visible()) CommandNameEdt->SetFocus();
  } else {
    CreateEntryExecute();
  }
}

void TCommandTableViewForm::ListViewKeyPress(char& key) {
  if (key == '\r') {
    // The name field is visible only when a single defined entry is loaded or being created, so
    // Enter goes on to edit that one and otherwise starts a new entry.
    if (CommandNameEdt->Visible()) {
      CommandNameEdt->SetFocus();
    } else {
      CreateEntryExecute();
    }
  } else if (key == '\x1B' && service_) {
    service_->ClearClipboard();
  }
}

void TCommandTableViewForm::UpdateStatusBar() {
  const int selected = ListView->SelCount();
  StatusBar->SetPanelText(1, selected >= 2   ? std::to_string(selected) + " selected"
                             : selected == 1 ? std::to_string(entry_number_) + "/255"
                                             : "");
  if (!service_ || !service_->ClipboardFilled()) {
    StatusBar->SetPanelText(2, "");
    return;
  }
  const int32_t count = service_->ClipboardCount();
  StatusBar->SetPanelText(
      2, std::to_string(count) + (count < 2 ? " entry ready for " : " entries ready for ") +
             (service_->ClipboardCut() ? "cut/paste" : "copy/paste") +
             (count < 2 ? ". Please select paste position."
                        : ". Please select beginning of paste range."));
}

// ---- the edit panel ----

void TCommandTableViewForm::SelectCategoryOf(const TMotionCmd* command) {
  const TMotionCmdCatalogue& catalogue = service_->ControlPanel()->Catalogue();
  // Category 0 is the fallback when no category lists the command. FillCommandTypes then puts that
  // category's first command in its place and resets the values. A command listed in several
  // categories is shown in the first of them.
  int found = 0;
  for (int32_t c = 0; c < catalogue.GetCmdTabCategoryCount(); ++c) {
    const auto& commands = *catalogue.GetCmdTabCategory(c);
    if (std::find(commands.begin(), commands.end(), command) != commands.end()) {
      found = c;
      break;
    }
  }
  CommandCategoryCbo->SetItemIndex(found);
  FillCommandTypes();
}

void TCommandTableViewForm::LoadEntry() {
  const TCommandTableEntry& entry = service_->GetEntry(entry_number_);
  edit_defined_ = entry.EntryDefined;
  // The command and edit_values_ are fetched in one call, so that the rows drawn later belong to
  // this command.
  edit_command_ = service_->GetEntryCommand(entry, edit_values_);
  if (!edit_defined_) {
    edit_name_ = "Unnamed";
    CommandCategoryCbo->SetItemIndex(0);
    // -1 is the form's mark for no sequenced entry.
    edit_next_seq_cmd_id_ = -1;
    return;
  }
  edit_name_ = entry.Name;
  edit_master_id_ = entry.RawMasterID;
  edit_sub_id_ = entry.RawSubID;
  edit_next_seq_cmd_id_ = entry.NextSeqCmdID;
  // Has to come last: it calls FillCommandTypes, which reads edit_command_ and both IDs.
  SelectCategoryOf(edit_command_);
}

void TCommandTableViewForm::FillCommandTypes() {
  const TMotionCmdCatalogue& catalogue = service_->ControlPanel()->Catalogue();
  const int category = CommandCategoryCbo->ItemIndex();
  CommandTypeCbo->Items().Clear();
  if (category < 0 || category >= catalogue.GetCmdTabCategoryCount()) return;
  const std::vector<TMotionCmd*>& commands = *catalogue.GetCmdTabCategory(category);
  for (const TMotionCmd* command : commands) CommandTypeCbo->Items().Add(command->Name);
  // The edited command is kept when the chosen category lists it. Otherwise the category's first
  // command takes over and the old values go with the old command, since they belong to its
  // definitions. An empty category leaves command and values as they were.
  const auto found = std::find(commands.begin(), commands.end(), edit_command_);
  if (found != commands.end()) {
    CommandTypeCbo->SetItemIndex(static_cast<int>(found - commands.begin()));
  } else if (!commands.empty()) {
    CommandTypeCbo->SetItemIndex(0);
    edit_command_ = commands.front();
    edit_master_id_ = 0;
    edit_sub_id_ = 0;
    service_->ResetParameterValues(edit_command_, edit_values_);
  }
  // The ID boxes are set only for the unknown command, the one case in which ShowEditor shows
  // them.
  if (edit_command_ && edit_command_ == service_->UnknownCommand()) {
    MotionCmdMasterIDCbo->SetItemIndex(edit_master_id_);
    MotionCmdSubIDCbo->SetItemIndex(edit_sub_id_);
  }
}

void TCommandTableViewForm::ShowEditor() {
  // Several selected rows hide the panel, as the working copy holds one entry only. An undefined
  // entry hides it until CreateEntryExecute sets edit_defined_.
  const bool shown = edit_defined_ && !multi_select_;
  for (TControl* control : std::initializer_list<TControl*>{
           CommandIDLbl, CommandIDEdt, CommandNameLbl, CommandNameEdt, ApplyBtn,
           CommandCategoryLbl, CommandCategoryCbo, CommandTypeLbl, CommandTypeCbo, CmdHelpIco,
           MotionCmdMasterIDLbl, MotionCmdMasterIDCbo, MotionCmdSubIDLbl, MotionCmdSubIDCbo,
           UPIDBrowserBtn, AutoExeSeqCmdChkBox, NextSeqCmdIDLbl, NextSeqCmdIDEdt,
           NextSeqCmdNameLbl}) {
    control->SetVisible(shown);
  }
  // All rows are hidden first, so a command with fewer parameters than the one before leaves none
  // of its rows behind.
  for (int row = 0; row < kParameterRows; ++row) {
    ParLbl[row]->SetVisible(false);
    ParEdt[row]->SetVisible(false);
    ParInfoLbl[row]->SetVisible(false);
  }
  if (!shown) return;
  CommandIDEdt->SetText(std::to_string(entry_number_));
  CommandNameEdt->SetText(edit_name_);
  const bool unknown = edit_command_ && edit_command_ == service_->UnknownCommand();
  for (TControl* control : std::initializer_list<TControl*>{
           MotionCmdMasterIDLbl, MotionCmdMasterIDCbo, MotionCmdSubIDLbl, MotionCmdSubIDCbo}) {
    control->SetVisible(unknown);
  }
  for (TControl* control :
       std::initializer_list<TControl*>{CommandTypeLbl, CommandTypeCbo, CmdHelpIco}) {
    control->SetVisible(!unknown);
  }
  bool has_upid = false;
  // Values past the last row are not shown, but they stay in edit_values_ and are still handed
  // over by ApplyEntry.
  for (int row = 0; row < kParameterRows && row < static_cast<int>(edit_values_.size()); ++row) {
    const TMotionCmdPar& definition = *edit_values_[static_cast<size_t>(row)].Definition;
    has_upid = has_upid || definition.IsUPIDKind();
    ParLbl[row]->SetCaption(definition.Name + ":");
    ParLbl[row]->SetVisible(true);
    ShowParameter(row);
  }
  UPIDBrowserBtn->SetVisible(has_upid);
  const bool no_sequence = edit_command_ && edit_command_->NoSequence;
  AutoExeSeqCmdChkBox->SetEnabled(!no_sequence);
  // A command that allows no sequence shows none, whatever number the working copy holds. For
  // other commands a number within 1..count counts as a link, so -1 and 0 leave the box clear.
  const bool sequenced = !no_sequence && edit_next_seq_cmd_id_ >= 1 &&
                         edit_next_seq_cmd_id_ <= service_->GetEntryCount();
  // The click handler ends in ShowEditor, so it is taken out while the box is set from the data
  // and put back afterwards. Otherwise a changed check mark could start a second redraw from
  // within this one.
  const auto click = std::move(AutoExeSeqCmdChkBox->OnClick);
  AutoExeSeqCmdChkBox->SetChecked(sequenced);
  AutoExeSeqCmdChkBox->OnClick = click;
  for (TControl* control :
       std::initializer_list<TControl*>{NextSeqCmdIDLbl, NextSeqCmdIDEdt, NextSeqCmdNameLbl}) {
    control->SetVisible(sequenced);
  }
  if (sequenced) {
    NextSeqCmdIDEdt->SetText(std::to_string(edit_next_seq_cmd_id_));
    const bool defined = service_->GetEntry(edit_next_seq_cmd_id_).EntryDefined;
    NextSeqCmdNameLbl->SetCaption(defined ? "( => " + DefinedName(edit_next_seq_cmd_id_) + ")"
                                          : "Entry doesn't exist yet!");
  }
}

std::string TCommandTableViewForm::UpidInfo(int64_t value) const {
  // The casts keep the low 32 bits as they stand: 1340 stays 1340, and 4294967295 becomes -1.
  const auto upid = static_cast<int32_t>(static_cast<uint32_t>(value));
  const TParameter* parameter =
      service_->Parameters() ? service_->Parameters()->GetParameterByDeviceUPID(upid) : nullptr;
  // Parameters are tried before variables, so a UPID known as both is named as a parameter. A
  // parameter that the access mask does not let the user read is passed over, and the lookup goes
  // on with the variables.
  if (parameter && parameter->IsRelevant() && parameter->CanRead(access_mask_)) {
    const TParameter* parent = parameter->Parent();
    const bool in_directory = parent && !parent->Caption().empty();
    return "=> Parameter ...\\" + (in_directory ? parent->Caption() + "\\" : "") +
           parameter->Caption();
  }
  const TVarItem* variable =
      service_->Variables() ? service_->Variables()->FindVarItemByUPID(upid) : nullptr;
  if (variable && TCommandTableScaleTarget::VariableVisible(*variable, access_mask_)) {
    return "=> Variable ...\\" + variable->Section().Name() + "\\" + variable->Name();
  }
  return "=> Unknown UPID!";
}

void TCommandTableViewForm::ShowParameter(int row) {
  const TMotionCmdParValue& value = edit_values_[static_cast<size_t>(row)];
  const TMotionCmdPar& definition = *value.Definition;
  std::string text;
  std::string info;
  if (definition.IsUPIDKind()) {
    const auto upid = static_cast<uint32_t>(value.Value);
    // In HEX mode UPID 1340 is shown as "053Ch", otherwise as "1340". The label beside it names
    // what the number refers to.
    text = DisplayModes.UPIDDispMode == "HEX" ? Format("%04Xh", upid) : std::to_string(upid);
    info = UpidInfo(value.Value);
  } else if (definition.HasUPIDScale) {
    // The target is built from the whole value list, because the text of this row depends on the
    // UPID held in another row.
    const TCommandTableScaleTarget target(*service_, edit_values_, static_cast<size_t>(row),
                                          access_mask_);
    text = target.EditText(value.Value);
    info = target.InfoText(value.Value);
  } else {
    // A one-value entry is made only to borrow the text formatting of table entries; index 0 is
    // that single value.
    TCommandTableEntry probe;
    probe.ParValues = {value};
    text = probe.GetParameterValueText(0, service_->Units());
    if (definition.IsEntryID) {
      const int64_t number = value.Value;
      if (number < 1 || number > service_->GetEntryCount()) {
        info = "=> Invalid ID!";
      } else if (service_->GetEntry(static_cast<int32_t>(number)).EntryDefined) {
        info = " ( => " + DefinedName(static_cast<int32_t>(number)) + ")";
      } else {
        info = "=> Entry doesn't exists yet!";
      }
    }
  }
  ParEdt[row]->SetText(text);
  ParInfoLbl[row]->SetCaption(info);
  ParEdt[row]->SetVisible(true);
  ParInfoLbl[row]->SetVisible(true);
}

// The counterpart of ShowParameter for reading: it settles the type, the number form and the unit
// in which the row's text is understood. A change to how a kind of parameter is shown needs the
// matching change here, or the field would refuse or misread its own text.
TCommandTableScaleTarget::TInput TCommandTableViewForm::InputOf(int row) const {
  const TMotionCmdPar& definition = *edit_values_[static_cast<size_t>(row)].Definition;
  if (definition.HasUPIDScale) {
    return TCommandTableScaleTarget(*service_, edit_values_, static_cast<size_t>(row),
                                    access_mask_)
        .Input(definition);
  }
  TCommandTableScaleTarget::TInput input;
  input.ParType = definition.ParType;
  if (definition.IsUPIDKind()) {
    input.Hex = DisplayModes.UPIDDispMode == "HEX";
    return input;
  }
  input.Hex = definition.DisplayMode == mdHex;
  input.Scaled = definition.DisplayMode == mdScaled;
  // A unit code of 0 or below sets no unit here, and ReadValue then works with a default
  // TDeviceUnit.
  if (input.Scaled && definition.UnitUPID > 0 && service_->Units()) {
    input.Unit = service_->Units()->GetUnit(definition.UnitUPID);
  }
  return input;
}

// Returns false after showing the reason in a message. The value may already hold the refused
// number by then, so it counts only when the result is true.
bool TCommandTableViewForm::ReadValue(int row, int64_t& value) const {
  const TCommandTableScaleTarget::TInput input = InputOf(row);
  const bool hex = input.Hex;
  const TTypeRange range = RangeOf(input.ParType);
  const TDeviceUnit plain;
  const TDeviceUnit& unit = input.Unit ? *input.Unit : plain;
  const TUnitSystem system = CurrentUnitSystem();
  const std::string caption = unit.GetCaption(system);
  std::string text = TrimLeft(ParEdt[row]->Text());
  try {
    if (hex) {
      // Thrown inside the try block so that an empty entry takes the same way to the message as a
      // failed conversion.
      if (text.empty()) throw Exception(LanguageText("InvalidHexValue"));
      if (text.back() == 'h' || text.back() == 'H') text.pop_back();
      value = SignFilled(input.ParType, TControlPanelManager::TextToInt64("$" + text));
    } else {
      const size_t end = text.find_first_not_of("-.0123456789");
      const std::string number = text.substr(0, end);
      const std::string unit_text = end == std::string::npos ? "" : TrimLeft(text.substr(end));
      // A number without a unit is taken to be in the shown one: with the caption "mm", "12.5" and
      // "12.5 mm" read alike, while "12.5 m" is refused.
      if (!unit_text.empty() && unit_text != caption) {
        throw Exception(FormattedLanguageText("WrongPhysicalUnit", {caption, unit_text}));
      }
      value = unit.TextToRaw(number, system);
    }
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, mbOK);
    return false;
  }
  // The check is made on the raw value after conversion, so the limits are those of the stored
  // type and not of the typed number.
  if (value >= range.Min && value <= range.Max) return true;
  // The limits are raw numbers and are turned back into the unit the user typed in, with its
  // caption where there is one.
  const auto limit = [&](int64_t raw) {
    std::string limit_text = unit.RawToText(system, raw);
    if (!caption.empty()) limit_text += " " + caption;
    return limit_text;
  };
  std::string message;
  if (hex) {
    message = FormattedLanguageText(
        "HexDataRangeError", {TControlPanelManager::ValueToHexText(input.ParType, range.Min),
                              TControlPanelManager::ValueToHexText(input.ParType, range.Max),
                              std::string(range.Name)});
  } else {
    // The upper limit gets a "+" only for signed types. The last argument is raw 1 in the unit,
    // the smallest step the user can enter.
    message = FormattedLanguageText(
        "DataRangeError", {limit(range.Min), (range.Min < 0 ? "+" : "") + limit(range.Max),
                           std::string(range.Name), limit(1)});
  }
  MessageDlg(message, mtError, mbOK);
  return false;
}

void TCommandTableViewForm::ParEdtExit(int row) {
  // A row beyond the command's values has no definition to read its text by.
  if (!service_ || row >= static_cast<int>(edit_values_.size())) return;
  int64_t value = 0;
  if (!ReadValue(row, value)) {
    // The refused text gives way to the last accepted value and the focus returns to the field.
    // ApplyBtnClick sees from that focus that it must not apply.
    ShowParameter(row);
    ParEdt[row]->SetFocus();
    return;
  }
  SetUpidAware(row, value);
}

void TCommandTableViewForm::SetUpidAware(int row, int64_t value) {
  TMotionCmdParValue& edited = edit_values_[static_cast<size_t>(row)];
  const bool changed = edited.Value != value;
  edited.Value = value;
  ShowParameter(row);
  // Only a real change resets the dependent values; passing through an untouched UPID field must
  // not zero them.
  if (changed && edited.Definition->IsUPIDKind()) ResetScaledParameters(row);
}

void TCommandTableViewForm::ResetScaledParameters(int row) {
  for (size_t i = 0; i < edit_values_.size(); ++i) {
    const TMotionCmdPar& definition = *edit_values_[i].Definition;
    // ScaleParIndex counts from 1: a new UPID in row 0 resets the values whose index is 1.
    if (!definition.HasUPIDScale || definition.ScaleParIndex != row + 1) continue;
    // The old raw number was entered for the scale of the former UPID and would read as a
    // different quantity under the new one.
    edit_values_[i].Value = 0;
    // Values without a visible row are reset as well, only not drawn.
    if (i < static_cast<size_t>(kParameterRows)) ShowParameter(static_cast<int>(i));
  }
}

void TCommandTableViewForm::UPIDBrowserExecute() {
  if (!service_ || !UPIDBrowserForm) return;
  // The browser serves the first UPID parameter of the command; further ones have to be typed.
  const auto found = std::find_if(edit_values_.begin(), edit_values_.end(), [](const auto& value) {
    return value.Definition->IsUPIDKind();
  });
  // Without a match row equals the number of values, so it may be used only after the check that
  // follows.
  const auto row = static_cast<int>(found - edit_values_.begin());
  if (found == edit_values_.end() || row >= kParameterRows) return;
  const int32_t chosen =
      UPIDBrowserForm->Execute(service_->Device(), static_cast<int32_t>(found->Value));
  // A negative result leaves the value as it was. A chosen one goes through SetUpidAware, so the
  // values scaled by it are reset just as after typing.
  if (chosen >= 0) SetUpidAware(row, chosen);
  if (ParEdt[row]->Visible()) ParEdt[row]->SetFocus();
}

void TCommandTableViewForm::MotionCmdHelpClick() {
  // Entering the type box runs InspectCommand through its OnEnter, which hands the command to the
  // inspector before the window is brought up.
  CommandTypeCbo->SetFocus();
  if (PropertyInspector) PropertyInspector->Show();
}

TMotionCmd* TCommandTableViewForm::CatalogueCommand(const TMotionCmd* command) const {
  const TMotionCmdCatalogue& catalogue = service_->ControlPanel()->Catalogue();
  for (int32_t c = 0; c < catalogue.GetCmdTabCategoryCount(); ++c) {
    // The search compares pointers and returns the catalogue's own non-const object, as the
    // inspector is given a writable one. A command that no category lists gives null, and
    // InspectCommand then does nothing.
    for (TMotionCmd* listed : *catalogue.GetCmdTabCategory(c)) {
      if (listed == command) return listed;
    }
  }
  return nullptr;
}

void TCommandTableViewForm::InspectCommand() {
  TMotionCmd* command = service_ && edit_command_ ? CatalogueCommand(edit_command_) : nullptr;
  // Moving between fields of the same command finds its properties already shown and does not load
  // them again.
  if (command && PropertyInspector && !PropertyInspector->IsShowing(&command->Properties())) {
    PropertyInspector->ShowProperties(*command, command->Properties());
  }
}

void TCommandTableViewForm::InspectService() {
  if (service_ && edit_command_ && PropertyInspector &&
      !PropertyInspector->IsShowing(&service_->Properties())) {
    link_.InspectWhileActive(*service_);
  }
}

void TCommandTableViewForm::CommandNameEdtExit() {
  // Only the first kNameBytes bytes reach the working copy; the field keeps the longer text until
  // ShowEditor next runs.
  edit_name_ = CommandNameEdt->Text().substr(0, TCommandTableEntry::kNameBytes);
}

void TCommandTableViewForm::CommandCategoryCboChange() {
  const TMotionCmd* before = edit_command_;
  FillCommandTypes();
  // The new category may list the same command. Its values and rows still fit then, so nothing is
  // redrawn and typed values survive.
  if (edit_command_ == before) return;
  ShowEditor();
  InspectCommand();
}

void TCommandTableViewForm::CommandTypeCboChange() {
  const TMotionCmdCatalogue& catalogue = service_->ControlPanel()->Catalogue();
  const int category = CommandCategoryCbo->ItemIndex();
  const int type = CommandTypeCbo->ItemIndex();
  // An index is negative while its box has no selection, and it must not be used to pick from the
  // catalogue.
  if (category < 0 || type < 0) return;
  edit_command_ = (*catalogue.GetCmdTabCategory(category))[static_cast<size_t>(type)];
  // The values have to be made for the new command before ShowEditor walks them, because each
  // value's definition supplies the label and the form of its row.
  service_->ResetParameterValues(edit_command_, edit_values_);
  InspectCommand();
  ShowEditor();
}

void TCommandTableViewForm::NextSeqCmdIDExit() {
  int64_t value = 0;
  try {
    value = StrToInt64(NextSeqCmdIDEdt->Text());
    // -1 and 0 are let through although they name no entry. The next ShowEditor takes them as no
    // sequence, clears the check box and hides this row.
    if (value < -1 || value > 255) throw Exception("Value out of range!");
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, mbOK);
    // A refused text is replaced by the number last accepted, and the focus comes back here, which
    // also stops an apply in progress.
    NextSeqCmdIDEdt->SetText(std::to_string(edit_next_seq_cmd_id_));
    NextSeqCmdIDEdt->SetFocus();
    return;
  }
  edit_next_seq_cmd_id_ = static_cast<int32_t>(value);
  NextSeqCmdIDEdt->SetText(std::to_string(value));
  const std::string name = DefinedName(edit_next_seq_cmd_id_);
  const bool defined = value >= 1 && value <= service_->GetEntryCount() &&
                       service_->GetEntry(edit_next_seq_cmd_id_).EntryDefined;
  NextSeqCmdNameLbl->SetCaption(defined ? "( => " + name + ")" : "Entry doesn't exist yet!");
}

void TCommandTableViewForm::AutoExeSeqCmdChkBoxClick() {
  if (!service_) return;
  const int32_t count = service_->GetEntryCount();
  if (AutoExeSeqCmdChkBox->Checked()) {
    // A link that is already valid stays as it is. Otherwise the next entry is proposed, wrapping
    // at the end: in a table of 255, entry 7 gets 8 and entry 255 gets 1.
    if (edit_next_seq_cmd_id_ < 1 || edit_next_seq_cmd_id_ > count) {
      edit_next_seq_cmd_id_ = entry_number_ + 1 > count ? 1 : entry_number_ + 1;
    }
  } else if (AutoExeSeqCmdChkBox->Enabled()) {
    // Only a box the user can operate drops the link. For a command without sequence the box is
    // disabled, and ApplyEntry sets the number to -1 instead.
    edit_next_seq_cmd_id_ = -1;
  }
  ShowEditor();
}

void TCommandTableViewForm::EditKeyPress(char& key) {
  if (key == '\r') ApplyBtnClick();
}

void TCommandTableViewForm::ApplyBtnClick() {
  ListView->SetFocus();  // the edit left reads its text
  // An exit handler that refuses its text takes the focus back. The list is then not focused, and
  // the entry stays unapplied until the text is corrected.
  if (ListView->Focused()) ApplyEntry();
}

void TCommandTableViewForm::ApplyEntry() {
  if (!service_) return;
  if (edit_command_ && edit_command_ == service_->UnknownCommand()) {
    // The unknown command is one object for all unknown IDs, so the entry is stored by its master
    // and sub ID and not by the command pointer.
    service_->SetEntryByIDs(entry_number_, edit_name_, edit_next_seq_cmd_id_, edit_values_,
                            edit_master_id_, edit_sub_id_);
    return;
  }
  // The number may be left over from a command edited before that did allow a sequence.
  if (edit_command_ && edit_command_->NoSequence) edit_next_seq_cmd_id_ = -1;
  service_->SetEntry(entry_number_, edit_name_, edit_next_seq_cmd_id_, edit_values_,
                     edit_command_);
}

// ---- actions ----

void TCommandTableViewForm::UploadExecute() {
  if (MessageDlg(LanguageText("UploadTableWarning"), mtWarning, mbYes | mbCancel) != mrYes) return;
  service_->RequestUpload(CtrlHeld(), view_.Warning());
}

void TCommandTableViewForm::UploadUpdate() {
  // DeviceOnline is false while service_ is null, so the order of the tests keeps IsIdle from
  // being called through a null pointer. DownloadUpdate relies on the same order.
  Upload->SetEnabled(ClientConnected() && DeviceOnline() && service_->IsIdle());
}

void TCommandTableViewForm::DownloadExecute() {
  // Running firmware changes only the question put to the user; the request that follows is the
  // same.
  const char* key =
      service_->FirmwareRunning() ? "DownloadTableWhileRunningWarning" : "DownloadTableWarning";
  if (MessageDlg(LanguageText(key), mtWarning, mbYes | mbCancel) != mrYes) return;
  service_->RequestDownload(CtrlHeld(), nullptr, view_.Warning());
}

void TCommandTableViewForm::DownloadUpdate() {
  Download->SetEnabled(ClientConnected() && DeviceOnline() && service_->IsIdle());
  const bool warn = DeviceOnline() && service_->Modified();
  WarnPanel->SetVisible(warn);
  ChangeWarnBtn->SetCaption(warn ? "Command Table modified. Please download to controller." : "");
  // This handler doubles as the watch on the display modes: a mode that differs from the one last
  // drawn has list and panel written again. The rows are redrawn from edit_values_, so text typed
  // but not yet accepted is replaced.
  if (service_ && (DisplayModes.UPIDDispMode != upid_mode_ ||
                   DisplayModes.RawDataDispMode != raw_mode_)) {
    upid_mode_ = DisplayModes.UPIDDispMode;
    raw_mode_ = DisplayModes.RawDataDispMode;
    FillList();
    ShowEditor();
  }
}

void TCommandTableViewForm::DeleteTableExecute() {
  const char* key = DeviceOnline() ? "DeleteTableQueryOnline" : "DeleteTableQueryOffline";
  if (MessageDlg(LanguageText(key), mtConfirmation, mbYes | mbCancel) != mrYes) return;
  service_->DeleteTable(view_.Warning());
}

void TCommandTableViewForm::DeleteTableUpdate() {
  DeleteTable->SetEnabled(service_ && service_->IsIdle() && service_->HasEntries());
}

void TCommandTableViewForm::DeleteEntryExecute() { service_->DeleteEntry(entry_number_); }

void TCommandTableViewForm::DeleteEntryUpdate() {
  DeleteEntry->SetEnabled(ClientConnected() && service_->GetEntry(entry_number_).EntryDefined);
}

void TCommandTableViewForm::CreateEntryExecute() {
  // The new entry lives only in the edit_ fields until ApplyEntry hands it to the service.
  // Selecting another row before that calls LoadEntry and drops it.
  edit_defined_ = true;
  edit_name_ = "Unnamed";
  edit_command_ = service_->GetNewEntryDefaults(edit_values_);
  edit_master_id_ = 0;
  edit_sub_id_ = 0;
  edit_next_seq_cmd_id_ = -1;
  SelectCategoryOf(edit_command_);
  ShowEditor();
  if (CommandNameEdt->Visible()) CommandNameEdt->SetFocus();
}

void TCommandTableViewForm::CreateEntryUpdate() {
  CreateEntry->SetEnabled(ListView->SelCount() == 1 && ClientConnected() &&
                          !service_->GetEntry(entry_number_).EntryDefined);
}

void TCommandTableViewForm::MarkSelection() {
  // Delete, copy and cut work on whatever is marked, so marks from an earlier action have to go
  // before the current selection is marked.
  service_->ClearMarks();
  for (int i = 0; i < ListView->Count(); ++i) {
    // Row 0 is entry 1, hence i + 1.
    if (ListView->Item(i)->Selected()) service_->MarkEntry(i + 1);
  }
}

void TCommandTableViewForm::DeleteSelectionExecute() {
  MarkSelection();
  service_->DeleteMarked();
}

void TCommandTableViewForm::CopySelectionExecute() {
  MarkSelection();
  service_->CopyMarked();
}

void TCommandTableViewForm::CutSelectionExecute() {
  MarkSelection();
  service_->CutMarked();
}

void TCommandTableViewForm::SelectionUpdate(TAction& action) {
  action.SetEnabled(service_ && ListView->SelCount() >= 1);
}

void TCommandTableViewForm::PasteSelectionExecute() {
  const TListItem* row = ListView->Selected();
  // Pasting starts at the entry of the selected row. PasteSelectionUpdate enables the action for a
  // single row only, so that the start is unambiguous.
  if (row) service_->Paste(row->Index() + 1);
}

void TCommandTableViewForm::PasteSelectionUpdate() {
  PasteSelection->SetEnabled(service_ && ListView->SelCount() == 1 && service_->ClipboardFilled());
}

// The print dialog offers a file, as the main window's does for the other printouts: a machine
// without a printer prints the table to a PDF file.
void TCommandTableViewForm::PrintCommandTable() {
  TPrintDialog dialog(nullptr);
  dialog.AllowPrintToFile = true;
  if (!dialog.Execute()) return;
  TCommandTablePrintout::Print(service_, access_mask_, RequireApplication().Printer());
}

}  // namespace tav
