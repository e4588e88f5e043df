/*
 * Carries a window through showing, focus changes, keys, closing and modal runs. Show, Hide and
 * the modal steps go through SetVisible, which also tells the application which window to activate
 * or drop. A modal run calls BeginModal, then ModalEnded until it returns true, then EndModal;
 * they share modal_result_, which buttons and Close set and a refused close query clears. The User
 * methods take in what the back end reports.
 */
#include "ui/form.h"

#include <algorithm>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "ui/action_list.h"
#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/dialogs/dialog_provider.h"
#include "ui/menu.h"

namespace tav {

TForm::TForm(TComponent* owner) : TWinControl(owner, ckForm) {
  SetBounds(0, 0, 400, 300);
  // Qualified to bypass the form's own SetVisible, which would report a form as hidden before the
  // application knows it.
  TControl::SetVisible(false);
  if (TApplication* application = Application()) application->AddForm(*this);
}

TForm::~TForm() {
  if (TApplication* application = Application()) {
    application->RemoveForm(*this);
    // Forms opened from this one would otherwise keep a dangling pointer, which OwnerWindow and
    // Owns follow.
    for (TForm* form : application->Forms()) {
      if (form->opened_from_ == this) form->opened_from_ = nullptr;
    }
  }
  DestroyControls();
}

void TForm::SetMenu(TMainMenu* menu) {
  if (menu == menu_) return;
  menu_ = menu;
  Changed(asMenu);
}

void TForm::SetActiveControl(TControl* control) {
  // The back end's focus moves first, as the desktop's does before it tells the control it left:
  // a box shown by an exit handler then gives the focus back to where it is now, and the next
  // click into the control it left is an entry the model hears of. Without a control the form
  // itself holds the focus.
  (control ? control : this)->Changed(asFocus);
  MoveFocus(control);
}

void TForm::MoveFocus(TControl* control) {
  TControl* left = active_control_;
  // Set before the handlers run, so OnExit and OnEnter already find the new control in
  // ActiveControl().
  active_control_ = control;
  if (left == control) return;
  if (auto* exited = dynamic_cast<TWinControl*>(left); exited && exited->OnExit) {
    exited->OnExit(*exited);
  }
  if (auto* entered = dynamic_cast<TWinControl*>(control); entered && entered->OnEnter) {
    entered->OnEnter(*entered);
  }
}

bool TForm::Active() const {
  const TApplication* application = Application();
  return application && application->ActiveForm() == this;
}

void TForm::SetVisible(bool visible) {
  if (visible == Visible()) return;
  TApplication* application = Application();
  if (visible) {
    // Must come before Activate: afterwards the active form would be this one, which the search
    // rejects.
    opened_from_ = FindOpenedFrom();
    // Climbs to the top of the chain: opened from a dialog that belongs to the main window, it
    // ends at the main window.
    while (StayOnTop && opened_from_ && opened_from_->OwnerWindow()) {
      opened_from_ = opened_from_->OwnerWindow();
    }
    CreatePeers();
    // The peers exist here, but Visible() is still false for the handler.
    if (OnShow) OnShow(*this);
    TWinControl::SetVisible(true);
    if (application) application->Activate(*this);
  } else {
    TWinControl::SetVisible(false);
    if (application) application->FormHidden(*this);
    if (OnHide) OnHide(*this);
  }
}

void TForm::BringToFront() {
  if (!Visible()) {
    Show();
    return;
  }
  Changed(asFront);
  if (TApplication* application = Application()) application->Activate(*this);
}

TForm* TForm::FindOpenedFrom() const {
  // A window never belongs to one that belongs to it.
  const auto candidate = [this](TForm* form) {
    // Owns also rejects the form itself; a cycle of owner windows would keep the loops that follow
    // them from ending.
    return form && form->Visible() && !Owns(*form) ? form : nullptr;
  };
  // A hidden owner is passed over for the next one further out.
  for (TComponent* owner = Owner(); owner; owner = owner->Owner()) {
    if (TForm* form = candidate(dynamic_cast<TForm*>(owner))) return form;
  }
  const TApplication* application = Application();
  return application ? candidate(application->ActiveForm()) : nullptr;
}

bool TForm::Owns(const TForm& form) const {
  for (const TForm* owned = &form; owned; owned = owned->OwnerWindow()) {
    if (owned == this) return true;
  }
  return false;
}

void TForm::ActivationChanged(bool active) {
  const TNotifyEvent& handler = active ? OnActivate : OnDeactivate;
  if (handler) handler(*this);
}

bool TForm::CloseQuery() {
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(*this, can_close);
  return can_close;
}

void TForm::CenterOverOwner() {
  if (const auto* owner = dynamic_cast<const TForm*>(Owner())) {
    // An owner at left 100, 800 wide, puts a form 400 wide at 100 + 400 / 2 = 300.
    SetBounds(owner->Left() + (owner->Width() - Width()) / 2,
              owner->Top() + (owner->Height() - Height()) / 2, Width(), Height());
  }
}

void TForm::Close() {
  if (modal_) {
    // A result already set, such as mrOk, is kept.
    if (modal_result_ == mrNone) modal_result_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  // Without an OnClose handler the form is hidden; a handler that sets caNone keeps it open.
  TCloseAction action = caHide;
  if (OnClose) OnClose(*this, action);
  if (action == caHide) Hide();
  if (action == caFree) Release();
}

void TForm::Release() {
  Hide();
  RequireApplication().ReleaseForm(*this);
}

int TForm::ShowModal() { return RequireApplication().Dialogs().ShowModal(*this); }

int TForm::ExecuteModal() {
  BeginModal();
  RequireApplication().RunUntil([this] { return ModalEnded(); });
  return EndModal();
}

void TForm::BeginModal() {
  if (Visible() || modal_) {
    throw Exception(Format("%s.ShowModal: cannot make a visible window modal", Name()));
  }
  modal_result_ = mrNone;
  release_after_modal_ = false;
  // Set before Show, so that a Close called from OnShow ends the modal run and does not hide the
  // form directly.
  modal_ = true;
  Changed(asModal);
  Show();
}

bool TForm::ModalEnded() {
  // A form hidden during the run counts as cancelled, and its close query is not asked.
  if (!Visible() && modal_result_ == mrNone) modal_result_ = mrCancel;
  if (modal_result_ == mrNone) return false;
  if (Visible()) CloseModal();
  // Read again because CloseModal puts mrNone back when the close is refused, and the loop then
  // goes on.
  return modal_result_ != mrNone;
}

void TForm::CloseModal() {
  // Stays caNone when the query refuses, so that case and an OnClose that sets caNone both clear
  // the result.
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    if (OnClose) OnClose(*this, action);
  }
  if (action == caNone) modal_result_ = mrNone;
  release_after_modal_ = action == caFree;
}

int TForm::EndModal() {
  if (modal_result_ == mrNone) modal_result_ = mrCancel;  // the application ended
  modal_ = false;
  Hide();
  Changed(asModal);
  if (release_after_modal_) Release();
  // Still readable after Release, which frees the form only once the current message has been
  // handled.
  return modal_result_;
}

void TForm::UpdateActions() {
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* actions = dynamic_cast<TActionList*>(Components(i))) actions->UpdateActions();
  }
}

bool TForm::IsShortCut(uint16_t key, TShiftState shift) {
  const uint16_t short_cut = KeyShortCut(key, shift);
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* actions = dynamic_cast<TActionList*>(Components(i));
    for (int j = 0; actions && j < actions->ComponentCount(); ++j) {
      auto* action = dynamic_cast<TAction*>(actions->Components(j));
      // The first visible match ends the search, even if its Execute returns false.
      if (action && action->ShortCut == short_cut && action->Visible()) return action->Execute();
    }
  }
  return false;
}

TButton* TForm::FindButton(bool default_button) const {
  // An explicit stack replaces recursion: a container's direct buttons are tested before those in
  // nested containers.
  std::vector<const TWinControl*> pending{this};
  while (!pending.empty()) {
    const TWinControl* parent = pending.back();
    pending.pop_back();
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* control = parent->Controls(i);
      if (control->Kind() == ckButton) {
        auto* button = static_cast<TButton*>(control);
        if (default_button ? button->Default : button->Cancel) return button;
      } else if (auto* container = dynamic_cast<const TWinControl*>(control)) {
        pending.push_back(container);
      }
    }
  }
  return nullptr;
}

bool TForm::DialogKey(uint16_t key) {
  TButton* button = nullptr;
  if (key == VK_RETURN) {
    // A focused button takes Return ahead of the default button.
    button = active_control_ && active_control_->Kind() == ckButton
                 ? static_cast<TButton*>(active_control_)
                 : FindButton(true);
  } else if (key == VK_ESCAPE) {
    button = FindButton(false);
  }
  // FindButton ignores visibility, so a hidden or disabled button is caught here and the key
  // counts as not handled.
  if (!button || !button->Visible() || !button->Enabled()) return false;
  button->Click();
  return true;
}

void TForm::Resized() {
  TWinControl::Resized();
  if (OnResize) OnResize(*this);
}

void TForm::SetWindowState(TWindowState state) {
  if (state == window_state_) return;
  window_state_ = state;
  Changed(asWindow);
}

void TForm::SetMinSize(int width, int height) {
  min_width_ = std::max(width, 0);
  min_height_ = std::max(height, 0);
  Changed(asWindow);
}

void TForm::SetIcon(const std::string& icon_name) {
  if (icon_name == icon_) return;
  icon_ = icon_name;
  Changed(asWindow);
}

void TForm::UserResize(int client_width, int client_height) {
  // With a minimum width of 300, a drag to 250 gives 300; SetClientSize does not apply this limit.
  SetBounds(Left(), Top(), std::max(client_width, min_width_),
            std::max(client_height, min_height_));
}

void TForm::UserMove(int frame_left, int frame_top) {
  placed_ = true;
  SetBounds(frame_left, frame_top, Width(), Height());
}

// Stored without Changed, as the window is already in this state.
void TForm::UserWindowState(TWindowState state) { window_state_ = state; }

void TForm::UserClose() { Close(); }

void TForm::UserActivate() {
  if (TApplication* application = Application()) application->Activate(*this);
}

void TForm::UserActivateControl(TControl* control) {
  // Uses MoveFocus and not SetActiveControl, which would send the focus change back to the back
  // end.
  MoveFocus(control == this ? nullptr : control);
}

void TForm::DestroyPeers() {
  TWinControl::DestroyPeers();
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* menu = dynamic_cast<TMenu*>(Components(i))) menu->DestroyPeer();
  }
}

void TForm::ControlDestroyed(TControl* control) {
  // No OnExit runs for a control that is being destroyed.
  if (active_control_ == control) active_control_ = nullptr;
}

}  // namespace tav
