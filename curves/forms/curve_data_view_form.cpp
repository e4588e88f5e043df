/*
 * Shows a curve's setpoints in a grid and carries out edits in two stages. An action or a finished
 * cell edit stores the command and its details in members, then asks the service client for a
 * turn; when the turn comes, ServeRequest takes the command and Serve applies it to the curve.
 * Export only reads and skips that path. SetCurve has to come before the window is shown, because
 * the show handler connects the client and fills the grid, and Idle() refuses commands without a
 * connection. Grid row n + 1 holds setpoint n, below the heading row.
 */
#include "curves/forms/curve_data_view_form.h"

#include <algorithm>
#include <utility>

#include "curves/data/curve.h"
#include "curves/data/curve_units.h"
#include "curves/data/setpoint_file.h"
#include "curves/service/curve_service.h"
#include "curves/types/curve_manager.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/services/update_bracket.h"
#include "runtime/exception.h"
#include "ui/dialogs/btn_right_dlg.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/keys.h"

namespace tav {

namespace {
constexpr int kValueCol = 1;
}  // namespace

TCurveDataViewForm::TCurveDataViewForm(TComponent* owner) : TForm(owner) {
  SetName("CurveDataViewForm");
  SetCaption("CurveDataViewForm");
  SetBounds(0, 0, 220, 420);
  ActionList1 = new TActionList(this);
  const auto add = [this](const char* caption, const char* hint, int image, uint16_t key,
                          std::function<void()> execute) {
    auto* action = new TAction(ActionList1);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->SetImageIndex(image);
    action->ShortCut = key;
    action->OnExecute = [execute = std::move(execute)](TComponent&) { execute(); };
    action->OnUpdate = [this](TComponent& sender) {
      if (curve_) static_cast<TAction&>(sender).SetEnabled(true);
    };
    return action;
  };
  // Wraps a command so that the count and selection are taken when the user asks, not when the
  // turn comes. The count lets ServeRequest notice that the stored row may no longer fit the
  // curve.
  const auto count_then = [this](TCommand command) {
    return [this, command] {
      if (!Idle()) return;
      point_count_ = curve_->GetNoOfSetPoints();
      // Row 1 is setpoint 0, so a selection starting at row 4 gives index 3.
      point_index_ = CurveDataSgr->SelectionTop() - 1;
      remove_count_ = CurveDataSgr->SelectedRowCount();
      Command(command);
    };
  };
  AddPointsAct = add("AddPoints", "Add Points", 53, KeyShortCut('A', ssCtrl), count_then(kAdd));
  InsertPointsAct =
      add("InsertPoints", "Insert Points", 4, KeyShortCut('I', ssCtrl), count_then(kInsert));
  RemovePointsAct = add("Remove Points", "Remove Points", 55, VK_DELETE, count_then(kRemove));
  // Two setpoints stay.
  RemovePointsAct->OnUpdate = [this](TComponent&) {
    // This replaces the handler set by add. RowCount() includes the heading, so five setpoints
    // make 6 rows and at most 3 of them may be selected for removal.
    RemovePointsAct->SetEnabled(curve_ &&
                                CurveDataSgr->RowCount() - 3 >= CurveDataSgr->SelectedRowCount());
  };
  Import = add("Import", "Import Curve Values", 63, 0, [this] {
    if (Idle()) Command(kImport);
  });
  ExportAct = add("", "Export Curve Values", 64, 0, [this] { ExportValues(); });

  ToolBar1 = new TToolBar(this);
  ToolBar1->SetName("ToolBar1");
  ToolBar1->SetAlign(alTop);
  ToolBar1->SetParent(this);
  // The null entry becomes the separator between the point actions and the file actions.
  for (TAction* action : {AddPointsAct, InsertPointsAct, RemovePointsAct,
                          static_cast<TAction*>(nullptr), Import, ExportAct}) {
    auto* button = new TToolButton(this);
    if (action) {
      button->SetAction(action);
    } else {
      button->Style = tbsSeparator;
    }
    button->SetParent(ToolBar1);
  }
  CurveDataSgr = new TStringGrid(this);
  CurveDataSgr->SetName("CurveDataSgr");
  CurveDataSgr->SetAlign(alClient);
  CurveDataSgr->FixedCols = 1;
  CurveDataSgr->DefaultRowHeight = 20;
  CurveDataSgr->Editing = true;
  CurveDataSgr->RangeSelect = true;
  CurveDataSgr->SetSize(2, 2);
  CurveDataSgr->SetColWidth(0, 40);
  CurveDataSgr->SetColWidth(1, 92);
  CurveDataSgr->SetParent(this);
  CurveDataSgr->OnSelectCell = [this](TComponent&, int, int row, bool&) {
    // Checks the row being left, with the text its cell now holds; a row whose value is unchanged
    // asks for nothing.
    if (row != edit_row_) CellLeft(edit_row_, CurveDataSgr->Cell(kValueCol, edit_row_));
    edit_row_ = row;
  };
  CurveDataSgr->OnSetEditText = [this](TComponent&, int, int row, const std::string& text) {
    // The same edit can also be reported by the cell selection above. While the first report's
    // command is pending, Idle() turns the second away.
    CellLeft(row, text);
  };
  PopupMenu1 = new TPopupMenu(this);
  for (TAction* action : {AddPointsAct, InsertPointsAct, RemovePointsAct}) {
    AddMenuItem(PopupMenu1->Items(), action);
  }
  CurveDataSgr->SetPopupMenu(PopupMenu1);

  client_ = std::make_unique<TServiceClient>();
  client_->OnUpdate = [this](TServiceClient&) {
    if (curve_ && curve_->Changed()) FillGrid();
  };
  client_->OnRequest = [this](TServiceClient&) { ServeRequest(); };
  OnShow = [this](TComponent&) {
    if (curve_ && service_ && !client_->IsConnected()) client_->Connect(service_->Provider());
    FillGrid();
    if (service_) ToolBar1->SetImages(service_->ModelItem().Manager().Images());
  };
  OnClose = [this](TComponent&, TCloseAction&) {
    if (client_->IsConnected()) client_->Disconnect();
    // A command whose turn never came is dropped; left pending, it would keep Idle() false when
    // the window is shown again.
    pending_ = kNone;
    if (CurveManager) CurveManager->RemoveDataWindow(*this);
  };
}

TCurveDataViewForm::~TCurveDataViewForm() {
  // Covers a window destroyed without a close; after a close it is called once more for the same
  // window.
  if (CurveManager) CurveManager->RemoveDataWindow(*this);
}

// Only stores the pointers and sets the caption. The grid is filled on show, and a client that is
// still connected stays with its former provider.
void TCurveDataViewForm::SetCurve(TCurve* curve, TCurveService* service) {
  curve_ = curve;
  service_ = service;
  if (curve) SetCaption(curve->Name());
}

void TCurveDataViewForm::FillGrid() {
  if (!curve_) {
    CurveDataSgr->SetSize(2, 2);
    return;
  }
  const int32_t count = curve_->GetNoOfSetPoints();
  const TUnitSystem system = CurrentUnitSystem();
  CurveDataSgr->SetSize(2, count + 1);
  CurveDataSgr->SetCell(0, 0, "No.");
  CurveDataSgr->SetCell(kValueCol, 0, "Value [" + curve_->GetYUnitCaption(system) + "]");
  for (int32_t i = 0; i < count; ++i) {
    CurveDataSgr->SetCell(0, i + 1, std::to_string(i + 1));
    CurveDataSgr->SetCell(kValueCol, i + 1, curve_->GetDataString(i, system));
  }
}

// True also tells the caller that curve_ is set, which the count action and CellLeft rely on. One
// command at a time may wait, since all of them share the same detail members.
bool TCurveDataViewForm::Idle() const {
  return curve_ && client_->IsConnected() && pending_ == kNone;
}

void TCurveDataViewForm::Command(TCommand command) {
  // Set before the request, so that the command is in place even if the turn comes at once.
  pending_ = command;
  client_->Request();
}

// Import is exempt from the count comparison because it replaces all setpoints and uses no stored
// index. The other commands are dropped when the count differs, and the turn is given back on that
// path too.
void TCurveDataViewForm::ServeRequest() {
  const TCommand command = std::exchange(pending_, kNone);  // also when it fails
  // A curve changed since the command was asked is left alone.
  if (command == kNone || !curve_ || !service_ ||
      (command != kImport && curve_->GetNoOfSetPoints() != point_count_)) {
    client_->Release();
    return;
  }
  {
    // The inner block ends the bracket before Release, so the update is closed while the window
    // still has its turn.
    TUpdateBracket bracket(service_->Provider());
    Serve(command);
  }
  client_->Release();  // the turn is done: the next command may ask at once
}

void TCurveDataViewForm::Serve(TCommand command) {
  switch (command) {
    case kAdd:
      AddPoints(false);
      break;
    case kInsert:
      AddPoints(true);
      break;
    case kRemove:
      RemovePoints();
      break;
    case kChange:
      ChangeValue();
      break;
    case kImport:
      ImportValues();
      break;
    case kNone:
      break;
  }
}

bool TCurveDataViewForm::AgreeToManual(const std::string& change) const {
  if (curve_->IsManual()) return true;
  const std::string question = "This curve is calculated with the setpoint generation wizard '" +
                               curve_->GetWizardCaption() + "'.\r" + change +
                               " will delete the wizard infomations. Proceed anyway?";
  if (MessageDlg(question, mtWarning, mbYesNo) != mrYes) return false;
  // The reset comes before the caller's change, so the caller must be ready to go ahead once this
  // returns true.
  curve_->ResetToManual();
  return true;
}

int32_t TCurveDataViewForm::AskPointCount(const std::string& prompt) const {
  // A curve of 16000 setpoints leaves room for 1.
  const int32_t room = kMaxSetpoints - curve_->GetNoOfSetPoints();
  TBtnRightDlg dialog(nullptr);
  dialog.Init(1, room, 0, "Input number of values", prompt);
  // The start value 1 stands until the field is left: a full curve takes none all the same.
  return dialog.ShowModal() == mrOk ? std::clamp(dialog.GetValue(), 0, room) : 0;
}

// Does not use AgreeToManual, which would reset the curve on Yes. Here the reset waits until a
// count above 0 is known, so cancelling the number dialog keeps the wizard data.
void TCurveDataViewForm::AddPoints(bool insert) {
  const char* prompt =
      insert ? "How many points do you wish to insert?" : "How many points do you wish to add?";
  int32_t count = 0;
  if (curve_->IsManual()) {
    count = AskPointCount(prompt);
  } else {
    const std::string question = "This curve is calculated with the setpoint generation wizard '" +
                                 curve_->GetWizardCaption() + "'.\r" +
                                 (insert ? "Inserting" : "Adding") +
                                 " points will delete the wizard infomations. Proceed anyway?";
    if (MessageDlg(question, mtWarning, mbYesNo) != mrYes) return;
    count = AskPointCount(prompt);
    if (count > 0) curve_->ResetToManual();
  }
  for (int32_t i = 0; i < count; ++i) {
    if (insert) {
      // The index is the same on each pass, while the upper bound follows the growing count; that
      // bound is the position after the last setpoint.
      curve_->InsertValue(std::clamp(point_index_, 0, curve_->GetNoOfSetPoints()), 0);
    } else {
      curve_->AddValue(0);
    }
  }
}

void TCurveDataViewForm::RemovePoints() {
  if (!AgreeToManual("Removing points")) return;
  // Deletes at one index over and over, relying on later setpoints moving up: index 3 with a count
  // of 2 removes the former setpoints 3 and 4. The loop itself also stops at two setpoints.
  for (int32_t i = 0; i < remove_count_ && curve_->GetNoOfSetPoints() > 2; ++i) {
    curve_->DeleteValue(point_index_);
  }
}

void TCurveDataViewForm::ChangeValue() {
  if (AgreeToManual("Changing values")) curve_->SetData(value_index_, new_value_);
}

void TCurveDataViewForm::CellLeft(int row, const std::string& text) {
  // Row 0 is the heading, and edit_row_ may still name a row that has gone since the curve became
  // shorter.
  if (!curve_ || row < 1 || row > curve_->GetNoOfSetPoints()) return;
  const TDeviceUnit& unit = curve_->YUnit();
  int64_t raw = 0;
  try {
    raw = unit.TextToRaw(text, CurrentUnitSystem());
  } catch (const std::exception& error) {
    ShowMessage(error.what());
    // Text that cannot be converted is replaced by the curve's present value.
    CurveDataSgr->SetCell(kValueCol, row, curve_->GetDataString(row - 1, CurrentUnitSystem()));
    return;
  }
  // Raw values are compared, not texts, so another spelling of the same number is no change.
  if (raw == curve_->GetRawData(row - 1) || !Idle()) return;
  // ServeRequest compares this count for a changed value too, so it must be stored before the
  // command.
  point_count_ = curve_->GetNoOfSetPoints();
  value_index_ = row - 1;
  // Always scaled to SI, whatever system the grid shows, as ChangeValue hands it to SetData later
  // without naming a system.
  new_value_ = unit.RawToScaled(usSI, raw);
  Command(kChange);
}

void TCurveDataViewForm::ImportValues() {
  TOpenDialog dialog(nullptr);
  dialog.DefaultExt = "csv";
  dialog.Filter = "Curve Values (*.csv)|*.csv";
  dialog.Title = "Import Curve Values";
  if (!dialog.Execute()) return;
  try {
    // The whole file is read and its length tested before the curve is touched, so a bad file or a
    // No to the question leaves the curve as it was.
    const std::vector<int64_t> values =
        ReadSetpointFile(dialog.FileName(), curve_->YUnit(), CurrentUnitSystem());
    if (values.size() < 2) {
      MessageDlg("The list you want to import has to contain at least two setpoints!", mtError,
                 mbOK);
      return;
    }
    if (!AgreeToManual("Importing values")) return;
    // Taken before the adding, or the second loop would delete the new setpoints as well. With 10
    // old and 4 new values the curve grows to 14 and then shrinks to 4, so it never runs empty.
    const int32_t old_count = curve_->GetNoOfSetPoints();
    for (int64_t raw : values) curve_->AddRawValue(raw);
    for (int32_t i = 0; i < old_count; ++i) curve_->DeleteValue(0);
    FillGrid();
  } catch (const std::exception& error) {
    MessageDlg(error.what(), mtError, mbOK);
  }
}

// Works straight from the curve without waiting for a turn, as it changes nothing there.
void TCurveDataViewForm::ExportValues() {
  if (!curve_) return;
  TSaveDialog dialog(nullptr);
  dialog.Filter = "Curve Data(*.csv)|*.csv";
  dialog.DefaultExt = ".csv";
  dialog.OverwritePrompt = true;
  if (!dialog.Execute()) return;
  try {
    WriteSetpointFile(dialog.FileName(), *curve_, CurrentUnitSystem());
  } catch (const std::exception& error) {
    MessageDlg(error.what(), mtError, mbOK);
  }
}

void ShowCurveValues(TComponent* owner, TCurve& curve, TCurveService& service) {
  if (!CurveManager) return;
  // The cast is to a reference, so a window of another class raises std::bad_cast instead of
  // giving a null pointer.
  auto& window = dynamic_cast<TCurveDataViewForm&>(CurveManager->GetDataWindow(owner, curve));
  window.SetCurve(&curve, &service);
  window.ShowModal();
}

}  // namespace tav
