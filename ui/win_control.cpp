#include "ui/win_control.h"

#include <algorithm>

#include "ui/form.h"

namespace tav {

TWinControl::TWinControl(TComponent* owner, TControlKind kind) : TControl(owner, kind) {}

TWinControl::~TWinControl() { DestroyControls(); }

void TWinControl::DestroyControls() {
  destroying_ = true;
  DestroyComponents();
  while (!controls_.empty()) delete controls_.back();  // children owned elsewhere go as well
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  Realign();
  ControlsChanged();
}

void TWinControl::RemoveControl(TControl* control) {
  std::erase(controls_, control);
  if (destroying_) return;
  Realign();
  ControlsChanged();
}

TRect TWinControl::ClientRect() const { return {0, 0, Width(), Height()}; }

void TWinControl::Realign() {
  if (aligning_ || destroying_) return;
  aligning_ = true;
  AlignControls();
  aligning_ = false;
}

void TWinControl::AlignControls() {
  TRect rest = ClientRect();
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* control : controls_) {
      if (control->Align() != align || !control->Visible()) continue;
      switch (align) {
        case alTop:
          control->SetBounds(rest.Left, rest.Top, rest.Width(), control->Height());
          rest.Top = std::min(rest.Top + control->Height(), rest.Bottom);
          break;
        case alBottom:
          rest.Bottom = std::max(rest.Bottom - control->Height(), rest.Top);
          control->SetBounds(rest.Left, rest.Bottom, rest.Width(), control->Height());
          break;
        case alLeft:
          control->SetBounds(rest.Left, rest.Top, control->Width(), rest.Height());
          rest.Left = std::min(rest.Left + control->Width(), rest.Right);
          break;
        case alRight:
          rest.Right = std::max(rest.Right - control->Width(), rest.Left);
          control->SetBounds(rest.Right, rest.Top, control->Width(), rest.Height());
          break;
        case alClient:
          control->SetBounds(rest.Left, rest.Top, rest.Width(), rest.Height());
          break;
        case alNone:
          break;
      }
    }
  }
}

bool TWinControl::UserKeyDown(uint16_t key, TShiftState shift) {
  if (OnKeyDown) {
    OnKeyDown(*this, key, shift);
    if (key == 0) return true;
  }
  if (shift == 0) {
    if (TForm* form = ParentForm(); form && form->IsShortCut(key)) return true;
  }
  if ((key == VK_RETURN || key == VK_ESCAPE) && !WantsKey(key)) {
    if (TForm* form = ParentForm()) return form->DialogKey(key);
  }
  return false;
}

bool TWinControl::UserKeyPress(char key) {
  if (OnKeyPress) OnKeyPress(*this, key);
  return key == 0;
}

void TWinControl::CreatePeers() {
  TControl::CreatePeers();
  if (!Peer()) return;
  for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->CreatePeers();
}

void TWinControl::DestroyPeers() {
  for (TControl* control : controls_) control->DestroyPeers();
  TControl::DestroyPeers();
}

}  // namespace tav
