/*
 * Keeps a control's state and mirrors it to an optional peer. A setter such as SetFont ignores an
 * equal value, stores a new one, then calls Changed, which does nothing without a peer. SetBounds
 * records the design bounds; the shown bounds follow from these, from what the contents need and
 * from what the parent lays out. FitSize and ApplyBounds bring them up to date and call the
 * parent's Realign where its layout may be affected.
 */
#include "ui/control.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/renderer.h"

namespace tav {

namespace {
// One pointer serves all controls. EndDrag and the destructor clear it only when it names their
// own control, so a drag that another one has begun since goes on, and DragSource never returns a
// destroyed control.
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
  // CreatePeers keeps a peer that exists, so the old one must go first for the control to get a
  // new one under its new parent.
  DestroyPeers();
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (!parent_) return;
  parent_->InsertControl(this);
  if (parent_->MakesChildPeers()) CreatePeers();
}

TForm* TControl::ParentForm() const {
  for (const TControl* control = this; control; control = control->parent_) {
    if (control->Kind() == ckForm) return static_cast<TForm*>(const_cast<TControl*>(control));
  }
  return nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // The design values stay as asked even when the shown size is larger. Set to 75 wide with
  // contents that need 90, an unaligned control shows 90; when the need falls to 60, FitSize
  // starts from 75 again and returns to it.
  design_left_ = left;
  design_top_ = top;
  design_width_ = std::max(width, 0);
  design_height_ = std::max(height, 0);
  ApplyBounds(
      {left, top, left + FittedWidth(design_width_), top + FittedHeight(design_height_)});
  // Shown, it may cover a neighbour or leave its parent: the parent lays out anew.
  if (parent_ && align_ == alNone && peer_) parent_->Realign();
}

void TControl::ApplyBounds(const TRect& bounds) {
  // Equal bounds end here, so a layout that assigns the same place again causes no further notices
  // or Realign.
  if (bounds == bounds_) return;
  const bool resized = bounds.Width() != bounds_.Width() || bounds.Height() != bounds_.Height();
  // Stored before the calls below, so that the peer, Resized and the parent read the new bounds. A
  // mere move skips Resized.
  bounds_ = bounds;
  Changed(asBounds);
  if (resized) Resized();
  if (parent_ && align_ != alNone) parent_->Realign();
}

void TControl::MoveTo(int left, int top) {
  ApplyBounds({left, top, left + Width(), top + Height()});
}

int TControl::NeededWidth() const { return peer_ ? peer_->TextWidth() : 0; }

int TControl::NeededHeight() const { return peer_ ? peer_->TextHeight() : 0; }

int TControl::FittedWidth(int width) const {
  return ParentGivesWidth() ? width : std::max(width, NeededWidth());
}

int TControl::FittedHeight(int height) const {
  // Pages and a group's radio buttons take the height their container lays out.
  if (parent_ && (ParentGivesHeight() || parent_->GivesHeight(*this))) return height;
  // The growth adds to the set height, while the need is only a minimum: 100 set, 20 growth and a
  // need of 110 give 120.
  return std::max(height + ContentsGrowth(), NeededHeight());
}

void TControl::FitSize() {
  // The resize lays the children out anew, which may ask again: once the size is applied, what
  // the children then need is taken in by growing only, a few times at most, so that sizes
  // settle even where a need follows the size.
  if (fitting_) {
    // A nested request only leaves a mark; the outer call's loop makes the next pass.
    refit_ = true;
    return;
  }
  fitting_ = true;
  const TRect bounds = bounds_;
  constexpr int kFitPasses = 4;
  for (int pass = 0; pass < kFitPasses; ++pass) {
    refit_ = false;
    // A size that the parent gives is kept as laid out; the design size would undo the parent's
    // layout.
    int width = ParentGivesWidth() ? Width() : FittedWidth(design_width_);
    int height = ParentGivesHeight() ? Height() : FittedHeight(design_height_);
    // A width of 90 from an earlier pass stays when this one needs only 80, so sizes cannot swing
    // back and forth.
    if (pass > 0) {
      width = std::max(width, Width());
      height = std::max(height, Height());
    }
    ApplyBounds({Left(), Top(), Left() + width, Top() + height});
    if (!refit_) break;
  }
  fitting_ = false;
  if (!parent_) return;
  // A parent that gives the size grows to what the contents need; one that lays the width out
  // follows the need as it shrinks too.
  if (bounds_ != bounds || (ParentGivesWidth() && NeededWidth() > Width()) ||
      (ParentGivesHeight() && NeededHeight() > Height()) || parent_->LaysOutWidth(*this)) {
    // ApplyBounds calls Realign for aligned controls only, so one placed by coordinates relies on
    // this call.
    parent_->Realign();
  }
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
  if (parent_ && (align_ != alNone || peer_)) parent_->Realign();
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

void TControl::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  Changed(asCursor);
}

void TControl::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  Changed(asHint);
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
  // Only with a peer can the text be measured, so the size set earlier is fitted now.
  if (peer_) FitSize();
}

void TControl::DestroyPeers() { peer_.reset(); }

void TControl::Changed(TAspect aspect, int index) {
  if (!peer_) return;
  peer_->Changed(aspect, index);
  // The peer must hear of the change first, because FitSize asks it to measure the new contents.
  if (aspect == asText || aspect == asFont || aspect == asImages || aspect == asItems) FitSize();
}

void TControl::SetControlText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed(asText);
}

}  // namespace tav
