/*
 * Shows a list of debug filters and edits it in place. The commands work on the caller's list
 * through a reference, so a confirmed change takes effect at once, and the list view is then
 * rebuilt from it. Row i stands for filter i, which lets the selected row's index address the list
 * directly; code that changes the list must call ShowFilters to keep the two in step. One dialog
 * object serves both new and existing filters.
 */
#include "runtime/forms/filter_editor.h"

#include <algorithm>

#include "runtime/text/format.h"

namespace tav {

TFilterEditor::TFilterEditor(TComponent* owner, TDebugFilterList& filters)
    : TForm(owner), filters_(filters) {
  SetName("FilterEditor");
  SetCaption("Debug Filter");
  SetClientSize(520, 260);
  OwnTaskBarButton = true;

  ActionList = new TActionList(this);
  AddAction = MakeAction("Add", &TFilterEditor::AddActionExecute);
  InsertAction = MakeAction("Insert", &TFilterEditor::InsertActionExecute);
  EditAction = MakeAction("Edit", &TFilterEditor::EditActionExecute);
  DeleteAction = MakeAction("Delete", &TFilterEditor::DeleteActionExecute);
  // Add is left out because it needs no selected row: it appends at the end.
  for (TAction* action : {InsertAction, EditAction, DeleteAction}) {
    action->OnUpdate = [this](TComponent& sender) { SelectionActionUpdate(sender); };
  }

  ButtonPanel = new TPanel(this);
  ButtonPanel->BevelOuter = bvNone;
  ButtonPanel->SetWidth(99);
  ButtonPanel->SetAlign(alRight);
  ButtonPanel->SetParent(this);
  AddBtn = MakeButton(AddAction, 8);
  InsertBtn = MakeButton(InsertAction, 41);
  EditBtn = MakeButton(EditAction, 74);
  DeleteBtn = MakeButton(DeleteAction, 107);

  FilterListView = new TListView(this);
  FilterListView->SetAlign(alClient);
  FilterListView->AddColumn("Description", TListColumn::kFitWidth);
  FilterListView->AddColumn("Code", TListColumn::kFitWidth);
  FilterListView->AddColumn("Mask", TListColumn::kFitWidth);
  FilterListView->AddColumn("Action", TListColumn::kFitWidth);
  FilterListView->SetParent(this);
  // Goes through the action like the button does; with no row selected, EditActionExecute returns
  // without effect.
  FilterListView->OnDblClick = [this](TComponent&) { EditAction->Execute(); };
  FilterListView->OnKeyDown = [this](TComponent& sender, uint16_t& key, TShiftState shift) {
    FilterListViewKeyDown(sender, key, shift);
  };

  FilterDialog = new TFilterDialog(this);
  OnShow = [this](TComponent& sender) { FormShow(sender); };
}

TAction* TFilterEditor::MakeAction(const std::string& caption,
                                   void (TFilterEditor::*execute)(TComponent&)) {
  auto* action = new TAction(ActionList);
  action->SetCaption(caption);
  action->OnExecute = [this, execute](TComponent& sender) { (this->*execute)(sender); };
  return action;
}

// Sets neither caption nor click handler, leaving both to the action, so button, double click and
// Return share one command.
TButton* TFilterEditor::MakeButton(TAction* action, int top) {
  auto* button = new TButton(this);
  button->SetBounds(12, top, 79, 25);
  button->SetAction(action);
  button->SetParent(ButtonPanel);
  return button;
}

void TFilterEditor::FormShow(TComponent&) { ShowFilters(); }

void TFilterEditor::ShowFilters() {
  // The index is saved before Clear removes the rows, and is selected again only if the rebuilt
  // list still has such a row. It restores a position, not a particular filter.
  const TListItem* selected = FilterListView->Selected();
  const int selected_index = selected ? selected->Index() : -1;
  FilterListView->BeginUpdate();
  FilterListView->Clear();
  for (const TDebugFilter& filter : filters_.Filters()) {
    TListItem* item = FilterListView->Add();
    item->SetCaption(filter.Description);
    item->AddSubItem(Format("%.4X", filter.Code));
    item->AddSubItem(Format("%.4X", filter.Mask));
    item->AddSubItem(DebugFilterActionText(filter.Action));
  }
  FilterListView->EndUpdate();
  if (selected_index >= 0 && selected_index < FilterListView->Count()) SelectFilter(selected_index);
}

void TFilterEditor::SelectFilter(int index) {
  FilterListView->SetSelected(FilterListView->Item(index));
}

// index may run from 0 to the number of filters; the latter appends. Reset comes first because the
// dialog still holds the values of its last use, and a cancelled dialog leaves the list alone.
void TFilterEditor::AskNewFilter(int index) {
  FilterDialog->Reset();
  if (FilterDialog->ShowModal() != mrOk) return;
  auto& filters = filters_.Filters();
  filters.insert(filters.begin() + index, FilterDialog->GetFilter());
  ShowFilters();
  // Moves the selection to the new filter: with row 1 of 4 selected, Add puts it at index 4, while
  // ShowFilters has gone back to row 1.
  SelectFilter(index);
}

void TFilterEditor::AddActionExecute(TComponent&) {
  AskNewFilter(static_cast<int>(filters_.Filters().size()));
}

void TFilterEditor::InsertActionExecute(TComponent&) {
  if (const TListItem* selected = FilterListView->Selected()) AskNewFilter(selected->Index());
}

void TFilterEditor::EditActionExecute(TComponent&) {
  const TListItem* selected = FilterListView->Selected();
  if (!selected) return;
  const int index = selected->Index();
  FilterDialog->SetFilter(filters_.Filters()[index]);
  if (FilterDialog->ShowModal() != mrOk) return;
  filters_.Filters()[index] = FilterDialog->GetFilter();
  // The number of filters is unchanged, so ShowFilters selects the edited row again by itself.
  ShowFilters();
}

void TFilterEditor::DeleteActionExecute(TComponent&) {
  const TListItem* selected = FilterListView->Selected();
  if (!selected) return;
  const int index = selected->Index();
  auto& filters = filters_.Filters();
  filters.erase(filters.begin() + index);
  // Dropped so that ShowFilters has no old position to restore; the next line but one picks the
  // row.
  FilterListView->SetSelected(nullptr);
  ShowFilters();
  // Selects the filter that moved up into the gap, or the new last one: deleting index 3 of 4
  // leaves 3 filters, and min(3, 2) gives 2.
  if (!filters.empty()) SelectFilter(std::min(index, static_cast<int>(filters.size()) - 1));
}

void TFilterEditor::SelectionActionUpdate(TComponent& sender) {
  // The cast holds because this handler is attached only to TAction objects.
  static_cast<TAction&>(sender).SetEnabled(FilterListView->Selected() != nullptr);
}

void TFilterEditor::FilterListViewKeyDown(TComponent&, uint16_t& key, TShiftState) {
  if (key != VK_RETURN) return;
  EditAction->Execute();
  // The key comes by reference; zeroing it marks Return as used up.
  key = 0;
}

}  // namespace tav
