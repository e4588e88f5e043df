/*
 * Lays out one reusable question window and folds its details in and out. The buttons end the
 * modal form through their ModalResult, except Button4, whose mrNone keeps it open while
 * ToggleDetails flips MiddlePanel. Callers get the answer from ShowModal and may change Button2's
 * caption and result beforehand.
 */
#include "app/forms/login/login_msg_form.h"

namespace tav {

TLoginMsgForm::TLoginMsgForm(TComponent* owner) : TForm(owner) {
  SetName("LoginMsgForm");
  SetCaption("Login");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(420, 200);

  TopPanel = new TPanel(this);
  TopPanel->SetAlign(alTop);
  TopPanel->SetHeight(60);
  TopPanel->SetParent(this);
  Label1 = new TLabel(this);
  Label1->SetAlign(alClient);
  Label1->SetParent(TopPanel);
  MiddlePanel = new TPanel(this);
  MiddlePanel->SetAlign(alClient);
  MiddlePanel->SetVisible(false);
  MiddlePanel->SetParent(this);
  Label2 = new TLabel(this);
  Label2->SetAlign(alClient);
  Label2->SetParent(MiddlePanel);
  ButtonPanel = new TPanel(this);
  ButtonPanel->SetAlign(alBottom);
  ButtonPanel->SetHeight(41);
  ButtonPanel->SetParent(this);

  const auto make_button = [this](const char* caption, int left, int result) {
    auto* button = new TButton(this);
    button->SetCaption(caption);
    button->SetBounds(left, 8, 100, 25);
    button->ModalResult = result;
    button->SetParent(ButtonPanel);
    return button;
  };
  Button3 = make_button("Yes", 8, mrYes);
  // Enter chooses this button, as Cancel below ties Escape to Button2.
  Button3->Default = true;
  Button2 = make_button("No", 116, mrNo);
  Button2->Cancel = true;
  Button4 = make_button("Show details", 312, mrNone);
  Button4->OnClick = [this](TComponent&) { ToggleDetails(); };
  // Toggled twice: the panel stays as it was and the form lays itself out again.
  OnShow = [this](TComponent&) {
    MiddlePanel->SetVisible(!MiddlePanel->Visible());
    MiddlePanel->SetVisible(!MiddlePanel->Visible());
  };
}

// The caption names what the next click does: a hidden panel becomes visible and the button then
// says "Hide Details".
void TLoginMsgForm::ToggleDetails() {
  const bool show = !MiddlePanel->Visible();
  MiddlePanel->SetVisible(show);
  Button4->SetCaption(show ? "Hide Details" : "Show Details");
}

}  // namespace tav
