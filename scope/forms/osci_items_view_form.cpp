/*
 * Shows a service's oscilloscope setups as a list and carries out the user's changes to them in
 * two steps. A command notes what is wanted in pending_, with the chosen names or the current
 * count, and requests the window's turn; ServiceTurn then takes the note and makes the change.
 * Opening a setup needs no turn and just selects its path through the entry manager. Changes reach
 * the list through the service's update, where additions, removals and renamings rebuild the rows.
 * Activation supplies service_, and deactivation drops it together with the pending command.
 */
#include "scope/forms/osci_items_view_form.h"

#include <algorithm>

#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/properties/property_window.h"
#include "device/services/update_bracket.h"
#include "device/views/application_view.h"
#include "scope/forms/set_name_dlg.h"
#include "scope/forms/setup_properties.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "ui/keys.h"

namespace tav {

TOsciItemsViewForm::TOsciItemsViewForm(TComponent* owner, TApplicationView& view)
    : TForm(owner), view_(view) {
  SetName("OsciItemsViewForm");
  SetCaption("OsciItemsViewForm");

  ActionList1 = new TActionList(this);
  const auto add = [this](const char* caption, const char* hint, int image) {
    auto* action = new TAction(ActionList1);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->SetImageIndex(image);
    return action;
  };
  AddItemAct = add("Add Item", "Add Oscilloscope", 53);
  AddItemAct->ShortCut = VK_INSERT;
  AddItemAct->OnExecute = [this](TComponent&) { AddItemActExecute(); };
  // The two numbers are the least and the most selected rows the action accepts; -1 sets no upper
  // limit, so adding works whatever is selected.
  AddItemAct->OnUpdate = [this](TComponent&) { UpdateAction(*AddItemAct, 0, -1); };
  RemoveItemsAct = add("Remove Item ", "Remove Items", 55);
  RemoveItemsAct->ShortCut = VK_DELETE;
  RemoveItemsAct->OnExecute = [this](TComponent&) { RemoveItemsActExecute(); };
  RemoveItemsAct->OnUpdate = [this](TComponent&) { UpdateAction(*RemoveItemsAct, 1, -1); };
  CopyItemAct = add("Duplicate Item", "", 10);
  CopyItemAct->OnExecute = [this](TComponent&) { CopyItemActExecute(); };
  CopyItemAct->OnUpdate = [this](TComponent&) { UpdateAction(*CopyItemAct, 1, 1); };
  EditPropertiesAct = add("Edit Properties", "Edit Properties", 48);
  EditPropertiesAct->ShortCut = KeyShortCut('E', ssCtrl);
  EditPropertiesAct->OnExecute = [this](TComponent&) { EditPropertiesActExecute(); };
  EditPropertiesAct->OnUpdate = [this](TComponent&) { UpdateAction(*EditPropertiesAct, 1, 1); };
  // Gets no OnUpdate handler; SelectActExecute checks for a row and an entry itself.
  SelectAct = add("Select ", "", -1);
  SelectAct->OnExecute = [this](TComponent&) { SelectActExecute(); };
  EditCopy1 = new TEditAction(ActionList1, ecCopy);
  EditCopy1->SetImageIndex(136);
  EditPaste1 = new TEditAction(ActionList1, ecPaste);
  EditPaste1->SetImageIndex(137);

  Panel = new TPanel(this);
  Panel->SetName("Panel");
  Panel->SetAlign(alClient);
  Panel->BevelOuter = bvNone;
  Panel->SetParent(this);
  ToolBar1 = new TToolBar(this);
  ToolBar1->SetName("ToolBar1");
  ToolBar1->SetAlign(alTop);
  ToolBar1->SetParent(Panel);
  const auto add_button = [this](const char* name, TAction* action) {
    auto* button = new TToolButton(this);
    button->SetName(name);
    if (action) button->SetAction(action);
    button->SetParent(ToolBar1);
    return button;
  };
  ToolButton1 = add_button("ToolButton1", AddItemAct);
  ToolButton3 = add_button("ToolButton3", RemoveItemsAct);
  ToolButton5 = add_button("ToolButton5", CopyItemAct);
  ToolButton2 = add_button("ToolButton2", nullptr);
  ToolButton2->Style = tbsSeparator;
  ToolButton4 = add_button("ToolButton4", EditPropertiesAct);

  ListView = new TListView(this);
  ListView->SetName("ListView");
  ListView->SetAlign(alClient);
  ListView->MultiSelect = true;
  ListView->SetParent(Panel);
  ListView->AddColumn("Name", 200);
  ListView->AddColumn("Comment", 1000);
  ListView->OnDblClick = [this](TComponent&) { SelectActExecute(); };
  PopupMenu1 = new TPopupMenu(this);
  for (TAction* action : {AddItemAct, RemoveItemsAct, CopyItemAct, EditPropertiesAct, SelectAct}) {
    AddMenuItem(PopupMenu1->Items(), action);
  }
  AddMenuItem(PopupMenu1->Items(), nullptr);
  ShowObjectInspector1 = AddMenuItem(PopupMenu1->Items(), nullptr);
  ShowObjectInspector1->SetVisible(false);  // until a host lends its action
  ListView->SetPopupMenu(PopupMenu1);

  view_.SetPanel(*Panel);
  client_.OnUpdate = [this](TServiceClient&) { ServiceUpdated(); };
  client_.OnRequest = [this](TServiceClient&) { ServiceTurn(); };
  link_.OnActivated = [this] { Activated(); };
  link_.OnDeactivated = [this] { Deactivated(); };
}

// Without a service nothing is connected or filled. service_ has to be set before Refresh, which
// uses it unchecked.
void TOsciItemsViewForm::Activated() {
  service_ = link_.Data<TOsciService>();
  if (!service_) return;
  ToolBar1->SetImages(link_.Images());
  ListView->SetSmallImages(link_.Images());
  link_.LendInspectorAction(*ShowObjectInspector1);
  link_.InspectWhileActive(*service_);
  client_.Connect(service_->Provider());
  Refresh();
  ListView->SetVisible(false);
  ListView->SetVisible(true);
}

// Forgets a command still waiting for its turn, so it cannot be carried out after the next
// activation.
void TOsciItemsViewForm::Deactivated() {
  pending_ = kNone;
  service_ = nullptr;
}

void TOsciItemsViewForm::ServiceUpdated() {
  if (service_ && (service_->ChangeFlags() & (ocAdded | ocRemoved | ocRenamed)) != 0) Refresh();
}

// The rows hold plain pointers to the setups and do not own them, so the list has to be rebuilt
// when setups come or go; otherwise a row could point to a removed one.
void TOsciItemsViewForm::Refresh() {
  ListView->BeginUpdate();
  ListView->Clear();
  for (int32_t i = 0; i < service_->GetClientCount(); ++i) {
    TOsciClient& setup = service_->GetClient(i);
    TListItem* row = ListView->Add();
    row->SetCaption(setup.Name);
    row->SetImageIndex(kSetupImage);
    row->Data = &setup;
    row->AddSubItem(CommentLine(setup.Comment));
  }
  ListView->EndUpdate();
}

// Blocks further commands while one is pending, since pending_ and chosen_ have room for a single
// command. The service must also be started and the client connected. With no service the action
// keeps its last state.
void TOsciItemsViewForm::UpdateAction(TAction& action, int least_selected, int most_selected) {
  if (!service_) return;
  const int selected = ListView->SelCount();
  action.SetEnabled(service_->GetServiceStatus() == ssStarted &&
                    client_.IsConnected() && pending_ == kNone && selected >= least_selected &&
                    (most_selected < 0 || selected <= most_selected));
}

std::vector<std::string> TOsciItemsViewForm::SelectedNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < ListView->Count(); ++i) {
    const TListItem* row = ListView->Item(i);
    if (row->Selected()) names.push_back(static_cast<TOsciClient*>(row->Data)->Name);
  }
  return names;
}

void TOsciItemsViewForm::AddItemActExecute() {
  if (!service_) return;
  pending_ = kAdd;
  // Kept so that AddSetup can tell whether the number of setups changed while the window waited
  // for its turn.
  count_at_add_ = service_->GetClientCount();
  client_.Request();
}

void TOsciItemsViewForm::RemoveItemsActExecute() {
  if (!service_) return;
  chosen_ = SelectedNames();
  pending_ = kRemove;
  client_.Request();
}

void TOsciItemsViewForm::CopyItemActExecute() {
  if (!service_) return;
  chosen_ = SelectedNames();
  // Cuts the names to the first selected one; an empty selection stays empty, which DuplicateSetup
  // treats as nothing to do.
  chosen_.resize(std::min<size_t>(chosen_.size(), 1));
  pending_ = kDuplicate;
  client_.Request();
}

void TOsciItemsViewForm::EditPropertiesActExecute() {
  if (!service_ || !ListView->Selected()) return;
  chosen_ = {static_cast<TOsciClient*>(ListView->Selected()->Data)->Name};
  pending_ = kEditProperties;
  client_.Request();
}

void TOsciItemsViewForm::SelectActExecute() {
  const TListItem* row = ListView->Selected();
  TEntryItem* entry = view_.Entry();
  if (!row || !entry) return;
  TEntryManager& entries = entry->Manager();
  // Extends the selected path by the setup's name: with Drive\Scope selected and a setup named
  // Test, the new path is Drive\Scope\Test.
  entries.SelectPath(entries.GetSelectedPath() + "\\" + static_cast<TOsciClient*>(row->Data)->Name);
}

void TOsciItemsViewForm::ServiceTurn() {
  const TPending pending = pending_;
  pending_ = kNone;  // also when the change fails: the provider shows why
  // Without a service the command is treated as kNone, and the turn is released with nothing
  // changed.
  switch (service_ ? pending : kNone) {
    case kNone: client_.Release(); break;
    case kAdd: AddSetup(); break;
    case kRemove: RemoveSetups(); break;
    case kDuplicate: DuplicateSetup(); break;
    case kEditProperties: EditSetup(); break;
  }
}

// Drops the command if the number of setups is no longer the one noted, or if the dialog ends
// without OK. The bracket opens after the dialog, so no update is held open while the user types.
void TOsciItemsViewForm::AddSetup() {
  if (service_->GetClientCount() != count_at_add_ || !SetNameDlg) return;
  if (SetNameDlg->ShowModal() != mrOk) return;
  TUpdateBracket bracket(service_->Provider());
  TOsciClient& setup =
      service_->CreateClient(SetNameDlg->NameEdt->Text(), &service_->DefaultSettings(), true);
  // Looks up the name the setup really has, not the text that was typed.
  service_->SetClientComment(SetNameDlg->Comment(), service_->IndexOfClient(setup.Name));
}

// One bracket spans all removals. The index is looked up anew for each name, because a removal may
// shift the setups behind it. A name that is already gone is passed over, and so is the default
// setup.
void TOsciItemsViewForm::RemoveSetups() {
  TUpdateBracket bracket(service_->Provider());
  for (const std::string& name : chosen_) {
    if (name == TOsciService::kDefaultName) continue;
    const int32_t index = service_->IndexOfClient(name);
    if (index >= 0) service_->RemoveClient(index);
  }
  chosen_.clear();
}

// The name is resolved at the turn, so a setup removed in the meantime ends the command without a
// change.
void TOsciItemsViewForm::DuplicateSetup() {
  const int32_t index = chosen_.empty() ? -1 : service_->IndexOfClient(chosen_.front());
  if (index < 0) return;
  TUpdateBracket bracket(service_->Provider());
  service_->DuplicateClient(service_->GetClient(index));
}

void TOsciItemsViewForm::EditSetup() {
  const int32_t index = chosen_.empty() ? -1 : service_->IndexOfClient(chosen_.front());
  if (index >= 0) EditSetupProperties(*service_, index);
}

}  // namespace tav
