/*
 * Builds a message box with a wrapping label above two buttons, whose modal results tell the
 * caller which one was clicked. The constructor gives the buttons their size and top but leaves
 * both at left 0. PlaceButtons then sets them apart, on showing and after each resize.
 */
#include "ui/dialogs/show_warn_form.h"

namespace tav {

TShowWarnForm* ShowWarnForm = nullptr;

TShowWarnForm::TShowWarnForm(TComponent* owner) : TForm(owner) {
  SetName("ShowWarnForm");
  SetCaption("Import Log");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(360, 140);

  Panel2 = new TPanel(this);
  Panel2->SetHeight(41);
  Panel2->SetAlign(alBottom);
  Panel2->SetParent(this);

  CloseBtn = new TButton(this);
  CloseBtn->SetCaption("&OK");
  CloseBtn->SetBounds(0, 8, 90, 25);
  CloseBtn->Default = true;
  CloseBtn->ModalResult = mrCancel;
  CloseBtn->SetParent(Panel2);

  ShowBtn = new TButton(this);
  ShowBtn->SetCaption("&Show Details");
  ShowBtn->SetBounds(0, 8, 90, 25);
  ShowBtn->Cancel = true;
  ShowBtn->ModalResult = mrOk;
  ShowBtn->SetParent(Panel2);

  Panel1 = new TPanel(this);
  Panel1->SetAlign(alClient);
  Panel1->SetParent(this);
  MsgLabel = new TLabel(this);
  MsgLabel->WordWrap = true;
  MsgLabel->SetBounds(16, 16, 328, 68);
  MsgLabel->SetParent(Panel1);

  OnResize = [this](TComponent&) { PlaceButtons(); };
  // Runs before the window becomes visible, so the buttons do not appear on top of each other.
  OnShow = [this](TComponent&) { PlaceButtons(); };
}

void TShowWarnForm::PlaceButtons() {
  // With the panel at 0 and 360 wide, middle is 180: CloseBtn spans 88 to 178 and ShowBtn starts
  // at 182.
  const int middle = Panel2->Left() + Panel2->Width() / 2;
  CloseBtn->SetBounds(middle - CloseBtn->Width() - 2, CloseBtn->Top(), CloseBtn->Width(),
                      CloseBtn->Height());
  ShowBtn->SetBounds(middle + 2, ShowBtn->Top(), ShowBtn->Width(), ShowBtn->Height());
}

}  // namespace tav
