/*
 * Builds the fixed-size window in code and forwards its button click to the callback its user
 * sets. Title, action text and button caption are only placeholders here: the loader service
 * replaces them before it shows the window for a job.
 */
#include "tools/loader/loader_dialog.h"

namespace tav {

TLoaderDialog::TLoaderDialog(TComponent* owner) : TForm(owner) {
  SetName("LoaderDialog");
  SetCaption("Dialog");
  SetBorderStyle(bsDialog);
  BorderIcons = 0;
  SetPosition(poScreenCenter);
  SetClientSize(353, 283);

  LaAction = new TLabel(this);
  LaAction->SetCaption("Action:");
  LaAction->SetBounds(8, 8, 80, 13);
  LaAction->SetParent(this);

  EdAction = new TEdit(this);
  EdAction->SetText("Loading ...");
  EdAction->SetReadOnly(true);
  EdAction->SetColor(clBtnFace);  // a line of text to read, not a field to type in
  EdAction->SetBounds(8, 24, 337, 21);
  EdAction->SetParent(this);

  LaProgress = new TLabel(this);
  LaProgress->SetCaption("Progress:");
  LaProgress->SetBounds(8, 52, 80, 13);
  LaProgress->SetParent(this);

  ProgressBar = new TProgressBar(this);
  ProgressBar->SetBounds(8, 68, 337, 17);
  ProgressBar->SetParent(this);

  LaDisplay = new TLabel(this);
  LaDisplay->SetCaption("Log Window:");
  LaDisplay->SetBounds(8, 92, 80, 13);
  LaDisplay->SetParent(this);

  ListBox = new TListBox(this);
  ListBox->SetBounds(8, 108, 337, 134);
  ListBox->SetParent(this);

  Button = new TButton(this);
  Button->SetCaption("OK");
  Button->Default = true;
  // Centred: (353 - 75) / 2 = 139, and 8 pixels below the list box, which ends at 108 + 134 = 242.
  Button->SetBounds(139, 250, 75, 25);
  Button->OnClick = [this](TComponent&) { ButtonClick(); };
  Button->SetParent(this);
}

void TLoaderDialog::AddLogLine(const std::string& line) { ListBox->Items().Add(line); }

// OnButton may be unset, and calling an empty std::function would throw.
void TLoaderDialog::ButtonClick() {
  if (OnButton) OnButton();
}

}  // namespace tav
