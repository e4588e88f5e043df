/*
 * Lists the registered objects in a table that is filled anew whenever the window is shown. The
 * registry is only read, through a reference, so it must outlive the window. Nothing refreshes the
 * rows between two shows.
 */
#include "runtime/forms/program_viewer.h"

namespace tav {

TProgramViewer::TProgramViewer(TComponent* owner, const TObjectRegistryManager& registry)
    : TForm(owner), registry_(registry) {
  SetName("ProgramViewer");
  SetCaption("Program Viewer");
  SetClientSize(480, 300);

  PageControl = new TPageControl(this);
  PageControl->SetAlign(alClient);
  PageControl->SetParent(this);
  ObjectsSheet = new TTabSheet(this);
  ObjectsSheet->SetCaption("Objects");
  ObjectsSheet->SetPageControl(PageControl);

  ObjectListView = new TListView(this);
  ObjectListView->SetAlign(alClient);
  ObjectListView->AddColumn("Name", TListColumn::kFitWidth);
  ObjectListView->AddColumn("Type", TListColumn::kFitWidth);
  ObjectListView->AddColumn("Version", TListColumn::kFitWidth, taRightJustify);
  ObjectListView->AddColumn("Revision", TListColumn::kFitWidth, taRightJustify);
  ObjectListView->SetParent(ObjectsSheet);

  OnShow = [this](TComponent& sender) { FormShow(sender); };
}

// Clears first, since the rows of the previous show are still there.
void TProgramViewer::FormShow(TComponent&) {
  ObjectListView->BeginUpdate();
  ObjectListView->Clear();
  for (int32_t i = 0; i < registry_.GetCount(); ++i) {
    const TObjectRegistryItem& entry = registry_.GetItem(i);
    TListItem* item = ObjectListView->Add();
    // The caption fills the first column and the sub-items the following ones, so their order must
    // match the AddColumn calls: Type, Version, Revision.
    item->SetCaption(entry.Name);
    item->AddSubItem(entry.TypeName);
    item->AddSubItem(std::to_string(entry.Version));
    item->AddSubItem(std::to_string(entry.Revision));
  }
  ObjectListView->EndUpdate();
}

}  // namespace tav
