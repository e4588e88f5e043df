/*
 * Builds a section list with toolbar, popup menu and input dialog, and ties it to a variable
 * service. Activation through link_ fetches the service, connects client_ to its provider and
 * fills the list; later updates from client_ refill it while service_ is set. Rows carry plain
 * pointers to the service's TDirItem objects, which the actions and the property display read back
 * through SelectedSection. Adding and deleting run as jobs on the service's provider and do not
 * touch the list themselves.
 */
#include "data/views/var_dir_view_form.h"

#include "data/variables/dir_item.h"
#include "data/variables/variable_service.h"
#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/properties/property_window.h"
#include "device/services/service_job.h"
#include "device/views/application_view.h"
#include "ui/keys.h"

namespace tav {

namespace {

// The variable service's jobs.
constexpr int32_t kDeleteSectionJob = 1;
constexpr int32_t kCreateSectionJob = 2;

}  // namespace

TVarDirViewForm::TVarDirViewForm(TComponent* owner, TApplicationView& view)
    : TForm(owner), view_(view) {
  SetName("VarDirViewForm");
  SetCaption("VarDirViewForm");

  ActionList1 = new TActionList(this);
  AcAddSect = new TAction(ActionList1);
  AcAddSect->SetCaption("Add Section");
  AcAddSect->SetHint("Add Variable Section");
  AcAddSect->ShortCut = VK_INSERT;
  AcAddSect->OnExecute = [this](TComponent&) { AcAddSectExecute(); };
  AcDelSect = new TAction(ActionList1);
  AcDelSect->SetCaption("Delete Section");
  AcDelSect->SetHint("Delete Variable Section");
  AcDelSect->ShortCut = VK_DELETE;
  AcDelSect->OnExecute = [this](TComponent&) { AcDelSectExecute(); };
  // The tool button and the popup entry share this action, so one update handler serves both.
  AcDelSect->OnUpdate = [this](TComponent&) { AcDelSectUpdate(); };
  AcSelect = new TAction(ActionList1);
  AcSelect->SetCaption("Select");
  AcSelect->OnExecute = [this](TComponent&) { AcSelectExecute(); };

  MainPanel = new TPanel(this);
  MainPanel->SetAlign(alClient);
  MainPanel->BevelOuter = bvNone;
  MainPanel->SetParent(this);
  ToolPanel = new TPanel(this);
  ToolPanel->SetHeight(24);
  ToolPanel->SetAlign(alTop);
  ToolPanel->BevelOuter = bvNone;
  ToolPanel->SetParent(MainPanel);
  ToolBar = new TToolBar(this);
  ToolBar->SetAlign(alClient);
  ToolBar->SetParent(ToolPanel);
  ToolButton1 = new TToolButton(this);
  ToolButton1->SetAction(AcAddSect);
  ToolButton1->SetParent(ToolBar);
  ToolButton2 = new TToolButton(this);
  ToolButton2->SetAction(AcDelSect);
  ToolButton2->SetParent(ToolBar);

  ListView = new TListView(this);
  ListView->SetAlign(alClient);
  ListView->SetParent(MainPanel);
  ListView->AddColumn("Section", 200);
  ListView->AddColumn("Attributes", 80);
  ListView->OnSelectItem = [this](TComponent&, TListItem*, bool) {
    if (ListView->Selected()) ShowSectionProperties();
  };
  ListView->OnEnter = [this](TComponent&) {
    if (ListView->Selected()) ShowSectionProperties();
  };
  // Clears the inspector only when a section is selected; without a selected row its content
  // stays.
  ListView->OnExit = [this](TComponent&) {
    if (ListView->Selected() && PropertyInspector) PropertyInspector->Clear();
  };
  ListView->OnDblClick = [this](TComponent&) { AcSelectExecute(); };
  ListView->OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState shift) {
    if (key == VK_RETURN && shift == 0) {
      // A zero key marks Return as consumed here; with a modifier held, the key passes on
      // unchanged.
      key = 0;
      AcSelectExecute();
    }
  };

  PopupMenu1 = new TPopupMenu(this);
  AddSection1 = AddMenuItem(PopupMenu1->Items(), AcAddSect);
  DeleteSection1 = AddMenuItem(PopupMenu1->Items(), AcDelSect);
  Select1 = AddMenuItem(PopupMenu1->Items(), AcSelect);
  N1 = AddMenuItem(PopupMenu1->Items(), nullptr);
  // Starts hidden and without an action; Activated hands it to link_.LendInspectorAction.
  ObjectInspector1 = AddMenuItem(PopupMenu1->Items(), nullptr);
  ObjectInspector1->SetVisible(false);
  ListView->SetPopupMenu(PopupMenu1);

  InputDialog = new TInputDialog(this);

  // The view gets MainPanel and not the form, so a control must hang below that panel to appear in
  // the view.
  view_.SetPanel(*MainPanel);
  view_.OnExecuteAction = [](TAction&, bool&) {};
  view_.OnUpdateAction = [](TAction&, bool&) {};
  client_.OnUpdate = [this](TServiceClient&) { SectionsChanged(); };
  link_.OnActivated = [this] { Activated(); };
  link_.OnDeactivated = [this] { Deactivated(); };
}

// Sets service_ first, because RefreshSections reads it without a check, and the images before the
// rows that refer to them by index. Without a service nothing is connected and the list is left as
// it is.
void TVarDirViewForm::Activated() {
  service_ = link_.Data<TVariableService>();
  if (!service_) return;
  ListView->SetSmallImages(link_.Images());
  link_.LendInspectorAction(*ObjectInspector1);
  TViewLink::Inspect(*service_);
  client_.Connect(service_->Provider());
  RefreshSections();
  ListView->SetVisible(false);
  ListView->SetVisible(true);
}

// With service_ null, a late update ends in SectionsChanged, and adding and deleting do nothing.
// The rows go too, since their Data points at items of the service.
void TVarDirViewForm::Deactivated() {
  service_ = nullptr;
  ListView->Clear();
}

// HasChange lets only section changes through, as a refill rebuilds every row and would otherwise
// drop the selection for unrelated updates.
void TVarDirViewForm::SectionsChanged() {
  if (service_ && service_->HasChange(vcSections)) RefreshSections();
}

void TVarDirViewForm::RefreshSections() {
  ListView->BeginUpdate();
  ListView->Clear();
  for (int32_t i = 0; i < service_->GetDirCount(); ++i) {
    TDirItem& section = service_->GetDirItem(i);
    // One shared bit is enough to show a section: permission 6 passes a mask of 4, permission 2
    // does not. Deleted sections still occupy an index in the service, so a row's position can
    // differ from its section's index, and the row needs the pointer in Data.
    if ((section.Permission() & service_->VisibleMask()) == 0 || section.IsDeleted()) continue;
    TListItem* row = ListView->Add();
    row->SetCaption(section.Caption());
    row->Data = &section;
    row->SetImageIndex(section.ModelItem().ImageIndex());
    row->AddSubItem(section.Kind() == vkUserDefined ? "User Defined" : "System");
  }
  ListView->EndUpdate();
}

TDirItem* TVarDirViewForm::SelectedSection() const {
  TListItem* row = ListView->Selected();
  return row ? static_cast<TDirItem*>(row->Data) : nullptr;
}

void TVarDirViewForm::ShowSectionProperties() {
  if (!PropertyInspector) return;
  if (TDirItem* section = SelectedSection()) {
    PropertyInspector->ShowProperties(*section, section->Properties());
  } else {
    PropertyInspector->Clear();
  }
}

void TVarDirViewForm::AcAddSectExecute() {
  if (!service_) return;
  InputDialog->SetCaption("Create New Variable Section");
  // The dialog object is reused, so the text of its last use must go before it opens again.
  InputDialog->InputText.clear();
  if (!InputDialog->Execute()) return;
  (new TServiceJob(kCreateSectionJob, InputDialog->InputText))->Execute(service_->Provider());
}

void TVarDirViewForm::AcDelSectUpdate() {
  const TDirItem* section = SelectedSection();
  AcDelSect->SetEnabled(section && section->Kind() == vkUserDefined);
}

// Tests the kind again, because this method is public and can run without AcDelSectUpdate having
// seen the present selection.
void TVarDirViewForm::AcDelSectExecute() {
  const TDirItem* section = SelectedSection();
  if (!service_ || !section || section->Kind() != vkUserDefined) return;
  (new TServiceJob(kDeleteSectionJob, section->Name()))->Execute(service_->Provider());
}

// Opens a section by appending its caption to the path selected in the tree: with "Dev\Vars"
// selected, the section "Axis" gives "Dev\Vars\Axis". The path is built from the caption, while
// the delete job takes the name.
void TVarDirViewForm::AcSelectExecute() {
  const TDirItem* section = SelectedSection();
  TEntryItem* entry = view_.Entry();
  if (!section || !entry) return;
  TEntryManager& entries = entry->Manager();
  entries.SelectPath(entries.GetSelectedPath() + "\\" + section->Caption());
}

}  // namespace tav
