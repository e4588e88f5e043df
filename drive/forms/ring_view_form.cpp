/*
 * Builds the window's controls, binds them to the ring service of the active view and keeps the
 * list in step with it. Activation fetches the service: on an online device it connects the client
 * and starts a read, whose updates come back through the client into FillList; offline it fills
 * the list at once. Rows point straight at the service's entries, and the selection handlers pass
 * these to the Object Inspector. Deactivation drops the service, so the handlers have to cope with
 * service_ being null.
 */
#include "drive/forms/ring_view_form.h"

#include <exception>

#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/properties/property_window.h"
#include "device/views/application_view.h"
#include "drive/ring/ring_entry.h"
#include "drive/ring/ring_service.h"
#include "runtime/text/format.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/strings.h"

namespace tav {

namespace {
constexpr int kClearImage = 33;
constexpr int kSaveImage = 7;
}  // namespace

// Controls are created with the form as owner, apart from the actions, which belong to the action
// list, and the menu item, which belongs to the popup menu. The event handlers capture this. The
// view gets Panel and StatusBar only after both are complete.
TRingViewForm::TRingViewForm(TComponent* owner, TApplicationView& view, const TLayout& layout)
    : TForm(owner), view_(view) {
  SetName(layout.Name);
  SetBounds(0, 0, layout.Width, layout.Height);

  ActionList1 = new TActionList(this);
  ReadAct = new TAction(ActionList1);
  // The read action gets no caption here, unlike the other two.
  ReadAct->SetHint(layout.ReadHint);
  ReadAct->SetImageIndex(layout.ReadImage);
  ReadAct->OnExecute = [this](TComponent&) { ReadExecute(); };
  ReadAct->OnUpdate = [this](TComponent&) { ReadUpdate(); };
  ClearAct = new TAction(ActionList1);
  ClearAct->SetCaption("ClearMsgAct");
  ClearAct->SetHint(layout.ClearHint);
  ClearAct->SetImageIndex(kClearImage);
  ClearAct->OnExecute = [this](TComponent&) { ClearExecute(); };
  SaveAct = new TAction(ActionList1);
  SaveAct->SetCaption(layout.SaveCaption);
  SaveAct->SetHint(layout.SaveHint);
  SaveAct->SetImageIndex(kSaveImage);
  SaveAct->OnExecute = [this](TComponent&) { SaveExecute(); };
  SaveAct->OnUpdate = [this](TComponent&) { SaveUpdate(); };

  Panel = new TPanel(this);
  Panel->SetAlign(alClient);
  Panel->SetParent(this);
  StandardTlb = new TToolBar(this);
  StandardTlb->SetHeight(24);
  StandardTlb->SetAlign(alTop);
  StandardTlb->SetParent(Panel);
  const auto add_button = [this](TAction* action) {
    auto* button = new TToolButton(this);
    button->SetAction(action);
    button->SetParent(StandardTlb);
    return button;
  };
  ReadButton = add_button(ReadAct);
  ToolButton2 = add_button(ClearAct);
  ToolButton2->SetVisible(false);
  ToolButton5 = add_button(SaveAct);

  ListView1 = new TListView(this);
  ListView1->SetName("ListView1");
  ListView1->SetAlign(alClient);
  ListView1->SetParent(Panel);
  for (const TColumnSpec& column : layout.Columns) ListView1->AddColumn(column.Caption, column.Width);
  ListView1->OnColumnClick = [this](TComponent&, int column) { ListView1ColumnClick(column); };
  ListView1->OnCompare = [this](TComponent&, TListItem* first, TListItem* second, int& compare) {
    ListView1Compare(first, second, compare);
  };
  ListView1->OnSelectItem = [this](TComponent&, TListItem* item, bool selected) {
    ListViewChange(item, selected);
  };
  ListView1->OnEnter = [this](TComponent&) { ListViewEnter(); };
  ListView1->OnExit = [this](TComponent&) { ListViewExit(); };
  ListView1->OnDblClick = [this](TComponent&) { ListViewDblClick(); };
  PopupMenu1 = new TPopupMenu(this);
  ObjectInspector1 = new TMenuItem(&PopupMenu1->Items());
  ObjectInspector1->SetVisible(false);  // until a host lends its action
  ListView1->SetPopupMenu(PopupMenu1);

  StatusBar = new TStatusBar(this);
  StatusBar->AddPanel(120);
  StatusBar->AddPanel(50);
  StatusBar->SetPanelText(0, layout.StatusText);
  StatusBar->SetAlign(alBottom);
  StatusBar->SetParent(this);

  SaveDialog = new TSaveDialog(this);
  SaveDialog->Filter = layout.SaveFilter;
  SaveDialog->DefaultExt = "txt";
  SaveDialog->OverwritePrompt = true;

  client_.OnUpdate = [this](TServiceClient&) { FillList(); };
  view_.SetPanel(*Panel);
  view_.SetStatusBar(*StatusBar);
  link_.OnActivated = [this] { Activated(); };
  link_.OnDeactivated = [this] { Deactivated(); };
}

bool TRingViewForm::DeviceOnline() const { return service_ && service_->DeviceOnline(); }

// Without a service the window stays as it is. Online, the client is connected before the read is
// started, so that updates from the read can reach FillList; the list is not filled directly here.
void TRingViewForm::Activated() {
  service_ = link_.Data<TRingService>();
  if (!service_) return;
  StandardTlb->SetImages(link_.Images());
  link_.LendInspectorAction(*ObjectInspector1);
  link_.InspectWhileActive(*service_);
  if (DeviceOnline()) {
    client_.Connect(service_->Provider());
    service_->ReadRing(view_.Warning());
  } else {
    FillList();
  }
}

// The rows are cleared before the service is let go, as their Data points at its entries. With
// service_ null, FillList returns at once and the read and save actions are disabled.
void TRingViewForm::Deactivated() {
  if (client_.IsConnected()) ListView1->Clear();
  service_ = nullptr;
}

void TRingViewForm::FillList() {
  if (!service_) return;
  // Online, an update without rcEntries brings only the clock: the rows are left alone, which also
  // keeps the selection. Offline the flags don't matter and the list is rebuilt each time.
  if ((service_->ChangeFlags() & rcEntries) != 0 || !DeviceOnline()) {
    ListView1->BeginUpdate();
    ListView1->Clear();
    for (int i = 0; i < EntryCount(); ++i) {
      TRingEntry& entry = EntryAt(i);
      TListItem* row = ListView1->Add();
      row->SetCaption(entry.Time);
      for (const std::string& text : RowTexts(entry)) row->AddSubItem(text);
      // A plain pointer to the service's entry, not a copy: ShowSelected casts it back to
      // TRingEntry, so rows must be rebuilt when the entries are replaced.
      row->Data = &entry;
    }
    // Rows were added in the service's order; sorting inside the update bracket restores the
    // chosen column and direction.
    ListView1->AlphaSort();
    ListView1->EndUpdate();
  }
  const std::string& time = service_->ControllerTime();
  StatusBar->SetPanelText(1, time.empty() ? "" : "Actual Controller Time : " + time);
}

// A new column starts ascending, the same one turns round. From the initial column 0 descending, a
// click on 0 gives ascending, a click on 2 gives column 2 ascending, and a second click on 2
// descending.
void TRingViewForm::ListView1ColumnClick(int column) {
  if (column == sort_column_) {
    sort_descending_ = !sort_descending_;
  } else {
    sort_column_ = column;
    sort_descending_ = false;
  }
  ListView1->AlphaSort();
}

// Column 0 is the row's caption and column n its sub item n - 1, so column 2 compares sub item 1.
// A row lacking that sub item counts as empty text. Descending order swaps the operands. Times are
// compared as text too.
void TRingViewForm::ListView1Compare(TListItem* first, TListItem* second, int& compare) const {
  const auto text = [this](const TListItem* row) -> std::string {
    if (sort_column_ == 0) return row->Caption();
    const int sub_item = sort_column_ - 1;
    return sub_item < row->SubItemCount() ? row->SubItem(sub_item) : "";
  };
  compare = sort_descending_ ? CompareText(text(second), text(first))
                             : CompareText(text(first), text(second));
}

void TRingViewForm::ListViewChange(TListItem*, bool selected) {
  if (selected) ShowSelected();
}

void TRingViewForm::ListViewEnter() {
  if (ListView1->Selected()) ShowSelected();
}

// With no row selected the inspector is left alone, since it may be showing something that doesn't
// come from this list.
void TRingViewForm::ListViewExit() {
  if (ListView1->Selected() && PropertyInspector) PropertyInspector->Clear();
}

void TRingViewForm::ListViewDblClick() {
  if (PropertyInspector) PropertyInspector->Show();
}

// Clears the inspector when no row is selected or the row carries no entry, so that it doesn't go
// on showing the previous one.
void TRingViewForm::ShowSelected() {
  if (!PropertyInspector) return;
  const TListItem* row = ListView1->Selected();
  auto* entry = row ? static_cast<TRingEntry*>(row->Data) : nullptr;
  if (entry) {
    PropertyInspector->ShowProperties(*entry, entry->Properties());
  } else {
    PropertyInspector->Clear();
  }
}

void TRingViewForm::ReadExecute() {
  if (client_.IsConnected()) service_->ReadRing(view_.Warning());
}

// ReadEnabled adds the derived window's own condition to the two that hold for both windows.
void TRingViewForm::ReadUpdate() { ReadAct->SetEnabled(service_ && DeviceOnline() && ReadEnabled()); }

void TRingViewForm::ClearExecute() {
  if (client_.IsConnected()) service_->ClearRing();
}

// The service is tested first because EntryCount may dereference it.
void TRingViewForm::SaveUpdate() { SaveAct->SetEnabled(service_ && EntryCount() > 0); }

// Cancelling leaves before any text is built. A failure while building or writing the lines ends
// in a message box and doesn't leave the handler.
void TRingViewForm::SaveExecute() {
  SaveDialog->SetFileName("");
  if (!SaveDialog->Execute()) return;
  try {
    TStrings lines;
    for (const std::string& line : SavedLines()) lines.Add(line);
    lines.SaveToFile(SaveDialog->FileName());
  } catch (const std::exception& error) {
    MessageDlg(error.what(), mtError, mbOK);
  }
}

}  // namespace tav
