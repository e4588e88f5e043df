#include "app/forms/scan/login_lines_form.h"

namespace tav {

namespace {

constexpr int kButtonWidth = 105;

}  // namespace

TLoginLinesForm::TLoginLinesForm(TComponent* owner, int client_width) : TForm(owner) {
  SetCaption("Login");
  SetPosition(poScreenCenter);
  SetClientSize(client_width, 260);
  ButtonPanel = new TPanel(this);
  ButtonPanel->SetBounds(0, 220, client_width, 40);
  ButtonPanel->SetAlign(alBottom);
  ButtonPanel->SetParent(this);
  Panel3 = new TScrollBox(this);
  Panel3->SetAlign(alClient);
  Panel3->SetParent(this);
}

void TLoginLinesForm::PlaceHeader(TControl& header, int left) {
  // Narrow at first: a header grows to its caption and so never reaches under the next one.
  header.SetBounds(left, 6, 20, 19);
  TFont bold = header.Font();
  bold.Style |= fsBold;
  header.SetFont(bold);
  header.SetParent(Panel3);
}

TButton* TLoginLinesForm::AddButton(const char* caption, int result) {
  auto* button = new TButton(this);
  button->SetCaption(caption);
  button->SetBounds(next_button_left_, 8, kButtonWidth, 25);
  button->ModalResult = result;
  button->SetParent(ButtonPanel);
  next_button_left_ += kButtonWidth + 8;
  return button;
}

void TLoginLinesForm::Append(TLoginLine& line) {
  line.SetTop(TLoginLine::kFirstTop + TLoginLine::kRowHeight * GetLineCount());
  lines_.push_back(&line);
}

}  // namespace tav
