/*
 * Builds the debug window and makes its memo the debug manager's output for as long as the window
 * exists. Lines come in from the manager through the memo, while the controls act the other way:
 * on the manager's mode and filters, or on the text already shown. A change of mode or filters
 * affects only lines decided afterwards; text already in the memo stays.
 */
#include "runtime/forms/debug_window.h"

#include "runtime/debug/debug_history.h"

namespace tav {

TDebugWindow::TDebugWindow(TComponent* owner, TDebugManager& manager)
    : TForm(owner), manager_(manager) {
  SetName("DebugWindow");
  SetCaption("Debug Window");
  SetClientSize(760, 420);
  OwnTaskBarButton = true;

  ButtonPanel = new TPanel(this);
  ButtonPanel->SetHeight(41);
  ButtonPanel->SetAlign(alBottom);
  ButtonPanel->SetParent(this);

  DebugModeCheckBox = new TCheckBox(this);
  DebugModeCheckBox->SetCaption("Enable Debug Mode");
  DebugModeCheckBox->SetBounds(8, 11, 150, 19);
  DebugModeCheckBox->SetParent(ButtonPanel);
  DebugModeCheckBox->OnClick = [this](TComponent& sender) { DebugModeCheckBoxClick(sender); };

  // In this row each left edge is the previous left plus its width plus a gap of 8: 166 + 75 + 8 =
  // 249, then 249 + 180 + 8 = 437.
  ClearBtn = MakeButton("Clear", 166, 75, &TDebugWindow::ClearBtnClick);
  StatusRequestBtn =
      MakeButton("Show/Hide Status Request", 249, 180, &TDebugWindow::StatusRequestBtnClick);
  SaveBtn = MakeButton("Save...", 437, 75, &TDebugWindow::SaveBtnClick);
  TopBtn = MakeButton("Go to Top", 520, 110, &TDebugWindow::TopBtnClick);
  BottomBtn = MakeButton("Go to Bottom", 638, 110, &TDebugWindow::BottomBtnClick);

  ShowBtn = MakeButton("Show", 0, 75, &TDebugWindow::ShowBtnClick);
  ClearHistoryBtn = MakeButton("Clear", 0, 75, &TDebugWindow::ClearHistoryBtnClick);
  BreakBtn = MakeButton("Break", 0, 75, &TDebugWindow::BreakBtnClick);
  FilterBtn = MakeButton("Filter...", 0, 75, &TDebugWindow::StatusRequestBtnClick);
  MoveToLineBtn = MakeButton("Move to Line", 0, 75, nullptr);
  // These share a left edge of 0, so if shown they would lie over each other and the check box.
  for (TButton* hidden : {ShowBtn, ClearHistoryBtn, BreakBtn, FilterBtn, MoveToLineBtn}) {
    hidden->SetVisible(false);
  }

  DebugMemo = new TDebugMemo(this);
  DebugMemo->SetAlign(alClient);
  DebugMemo->SetReadOnly(true);
  DebugMemo->WordWrap = false;
  DebugMemo->ScrollBars = ssBoth;
  DebugMemo->SetFont({"Monospace", 9});
  DebugMemo->SetParent(this);
  DebugMemo->Lines().Add("Debug Window");

  SaveDialog = new TSaveDialog(this);
  SaveDialog->Filter = "Debug Text (*.txt)|*.txt";
  SaveDialog->DefaultExt = "txt";

  OnShow = [this](TComponent& sender) { FormShow(sender); };
  // Comes last, so that the manager gets a memo that is fully set up.
  manager_.SetOutput(DebugMemo);
}

// Runs before the base form is torn down, so the manager lets go of the memo first; lines decided
// later find no output and are dropped.
TDebugWindow::~TDebugWindow() { manager_.SetOutput(nullptr); }

TButton* TDebugWindow::MakeButton(const std::string& caption, int left, int width,
                                  void (TDebugWindow::*click)(TComponent&)) {
  auto* button = new TButton(this);
  button->SetCaption(caption);
  button->SetBounds(left, 8, width, 25);
  button->SetParent(ButtonPanel);
  // A null click, as for MoveToLineBtn, leaves the button without a handler.
  if (click) button->OnClick = [this, click](TComponent& sender) { (this->*click)(sender); };
  return button;
}

// Other code can change the mode through SetDebugMode, so the box is matched to it at each show.
void TDebugWindow::FormShow(TComponent&) { DebugModeCheckBox->SetChecked(manager_.DebugMode()); }

void TDebugWindow::DebugModeCheckBoxClick(TComponent&) {
  manager_.SetDebugMode(DebugModeCheckBox->Checked());
}

void TDebugWindow::ClearBtnClick(TComponent&) { DebugMemo->Lines().Clear(); }

void TDebugWindow::StatusRequestBtnClick(TComponent&) { manager_.Filters().ToggleStatusFilters(); }

void TDebugWindow::SaveBtnClick(TComponent&) {
  if (SaveDialog->Execute()) DebugMemo->Lines().SaveToFile(SaveDialog->FileName());
}

void TDebugWindow::TopBtnClick(TComponent&) { DebugMemo->SetCaretLine(0); }

void TDebugWindow::BottomBtnClick(TComponent&) {
  DebugMemo->SetCaretLine(DebugMemo->Lines().Count() - 1);
}

// Adds the history below the present text, so a second run repeats it.
void TDebugWindow::ShowBtnClick(TComponent&) {
  TStrings& lines = DebugMemo->Lines();
  lines.BeginUpdate();
  for (const std::string& line : GetDebugHistory()) lines.Add(line);
  lines.EndUpdate();
}

void TDebugWindow::ClearHistoryBtnClick(TComponent&) { ClearDebugHistory(); }

void TDebugWindow::BreakBtnClick(TComponent&) {
  if (manager_.OnBreak) manager_.OnBreak();
}

}  // namespace tav
