/*
 * Builds the Ethernet login window on the shared column form and keeps its check boxes in step.
 * The constructor makes the actions first, since the menu entries and two of the buttons are tied
 * to them, and AddLine later appends a row per call. A click on the header box runs SelAllExecute
 * and a click on a row's box runs RowCheckClick. Each handler sets boxes that the other listens
 * to, so two flags keep them from answering each other.
 */
#include "app/forms/scan/eth_login_form.h"

#include <utility>

namespace tav {

TETHLoginForm::TETHLoginForm(TComponent* owner) : TLoginLinesForm(owner, 800) {
  SetName("ETHLoginForm");
  ActionList1 = new TActionList(this);
  HelpAct = new TAction(ActionList1);
  HelpAct->SetCaption("Show Help");
  HelpAct->OnExecute = [this](TComponent&) { HelpActExecute(); };
  AbortAct = new TAction(ActionList1);
  AbortAct->SetCaption("Abort");
  AbortAct->OnExecute = [this](TComponent&) { SetModalResult(mrAbort); };

  MainMenu1 = new TMainMenu(this);
  (new TMenuItem(&MainMenu1->Items()))->SetCaption("&File");
  auto* help = new TMenuItem(&MainMenu1->Items());
  help->SetCaption("&Help");
  (new TMenuItem(help))->SetAction(HelpAct);
  SetMenu(MainMenu1);

  LoginLbl = AddHeader<TCheckBox>("Login", 8);
  LoginLbl->SetWidth(55);
  LoginLbl->OnClick = [this](TComponent&) { SelAllExecute(); };
  IPLbl = AddHeader<TLabel>("IP Address", 65);
  MACIDLbl = AddHeader<TLabel>("MACID", 155);
  GroupLbl = AddHeader<TLabel>("Group", 295);
  DeviceNameLbl = AddHeader<TLabel>("Device Name", 360);
  UserIDLbl = AddHeader<TLabel>("User ID", 575);
  PasswordLbl = AddHeader<TLabel>("Password", 685);

  CreateHelpPanel();
  Button2 = AddButton("Scan Again", mrRetry);
  Button3 = AddButton("Blinking Selected", mrOk);
  LoginAll = AddButton("Login All", mrLoginAll);
  LoginSel = AddButton("Login Selected", mrYes);
  // The button carries no modal result of its own, because AbortAct sets mrAbort.
  Abort = AddButton("Abort", mrNone);
  Abort->SetAction(AbortAct);
  Button1 = AddButton("Show Help", mrNone);
  Button1->SetAction(HelpAct);
}

void TETHLoginForm::CreateHelpPanel() {
  HelpPanel = new TPanel(this);
  HelpPanel->SetBounds(0, 150, 800, 70);
  HelpPanel->SetAlign(alBottom);
  HelpPanel->SetVisible(false);
  HelpPanel->SetParent(this);
  const std::pair<TColor, const char*> meanings[] = {
      {kFreeColor, "Controller is ready for Login."},
      {kOpenHereColor, "You are already logged into this controller! "},
      {kBusyColor,
       "Another instance is logged into this controller (other user or other interface)! "}};
  int top = 6;
  for (const auto& [color, text] : meanings) {
    auto* patch = new TPanel(this);
    patch->SetBounds(8, top, 16, 16);
    patch->SetColor(color);
    patch->SetParent(HelpPanel);
    auto* label = new TLabel(this);
    label->SetCaption(text);
    label->SetBounds(32, top, 700, 17);
    label->SetParent(HelpPanel);
    // The three rows start at 6, 27 and 48, so the last label ends at 65, within the panel's
    // height of 70.
    top += 21;
  }
}

TETHLoginLine& TETHLoginForm::AddLine() {
  auto* line = new TETHLoginLine(this, *Panel3);
  line->LoginChk->OnClick = [this](TComponent&) { RowCheckClick(); };
  Append(*line);
  return *line;
}

void TETHLoginForm::HelpActExecute() {
  const bool show = !HelpPanel->Visible();
  HelpPanel->SetVisible(show);
  HelpAct->SetCaption(show ? "Hide Help" : "Show Help");
}

template <typename Visit>
void TETHLoginForm::ForEachCheckable(Visit visit) const {
  for (int i = 0; i < GetLineCount(); ++i) {
    TCheckBox& check = *GetLine(i).LoginChk;
    if (check.Visible() && check.Enabled()) visit(check);
  }
}

void TETHLoginForm::SelAllExecute() {
  if (row_busy_) return;
  // Setting a row's box can raise its click. Without the flag, RowCheckClick would meet rows not
  // yet reached and reset the header halfway through.
  header_busy_ = true;
  const bool checked = LoginLbl->Checked();
  ForEachCheckable([checked](TCheckBox& check) { check.SetChecked(checked); });
  header_busy_ = false;
}

void TETHLoginForm::RowCheckClick() {
  if (header_busy_) return;
  row_busy_ = true;
  // One unchecked box is enough to make this false; hidden or disabled rows have no say.
  bool all_checked = true;
  ForEachCheckable([&all_checked](TCheckBox& check) { all_checked = all_checked && check.Checked(); });
  // Without row_busy_, unchecking one row of three would clear the header, whose click would then
  // uncheck the other two.
  if (LoginLbl->Checked() != all_checked) LoginLbl->SetChecked(all_checked);
  row_busy_ = false;
}

}  // namespace tav
