#include "ui/control.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/renderer.h"

namespace tav {

namespace {
const TControl* drag_source = nullptr;
}  // namespace

TControl::TControl(TComponent* owner, TControlKind kind) : TComponent(owner), kind_(kind) {}

TControl::~TControl() {
  if (drag_source == this) drag_source = nullptr;
  peer_.reset();
  if (parent_) {
    if (TForm* form = parent_->ParentForm()) form->ControlDestroyed(this);
    parent_->RemoveControl(this);
  }
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  DestroyPeers();
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (!parent_) return;
  parent_->InsertControl(this);
  if (parent_->Peer()) CreatePeers();
}

TForm* TControl::ParentForm() const {
  for (const TControl* control = this; control; control = control->parent_) {
    if (control->Kind() == ckForm) return static_cast<TForm*>(const_cast<TControl*>(control));
  }
  return nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect bounds{left, top, left + std::max(width, 0), top + std::max(height, 0)};
  if (bounds == bounds_) return;
  const bool resized = bounds.Width() != bounds_.Width() || bounds.Height() != bounds_.Height();
  bounds_ = bounds;
  Changed(asBounds);
  if (resized) Resized();
  if (parent_ && align_ != alNone) parent_->Realign();
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed(asVisible);
  if (parent_ && align_ != alNone) parent_->Realign();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed(asEnabled);
}

void TControl::SetFont(const TFont& font) {
  if (font == font_) return;
  font_ = font;
  Changed(asFont);
}

void TControl::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed(asColor);
}

void TControl::SetFocus() {
  if (TForm* form = ParentForm()) form->SetActiveControl(this);
}

bool TControl::Focused() const {
  const TForm* form = ParentForm();
  return form && form->ActiveControl() == this;
}

void TControl::BeginDrag(bool immediate, std::any dragged) {
  dragged_ = std::move(dragged);
  drag_immediate_ = immediate;
  drag_source = this;
}

void TControl::EndDrag() {
  dragged_.reset();
  drag_immediate_ = false;
  if (drag_source == this) drag_source = nullptr;
}

const TControl* TControl::DragSource() { return drag_source; }

void TControl::UserFocus() {
  if (TForm* form = ParentForm()) form->UserActivateControl(this);
}

void TControl::UserDblClick() {
  if (OnDblClick) OnDblClick(*this);
}

void TControl::UserContextPopup(int screen_x, int screen_y) {
  if (popup_menu_) popup_menu_->Popup(screen_x, screen_y);
}

void TControl::CreatePeers() {
  if (peer_) return;
  TApplication* application = Application();
  if (application && application->Renderer()) peer_ = application->Renderer()->CreatePeer(*this);
}

void TControl::DestroyPeers() { peer_.reset(); }

void TControl::Changed(TAspect aspect, int index) {
  if (peer_) peer_->Changed(aspect, index);
}

void TControl::SetControlText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed(asText);
}

}  // namespace tav
