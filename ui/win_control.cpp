#include "ui/win_control.h"

#include <algorithm>

#include "ui/form.h"
#include "ui/menu.h"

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
  if (Destroying()) return;  // a window going as a whole lays nothing out on the way
  Realign();
  ControlsChanged();
}

bool TWinControl::Destroying() const {
  for (const TWinControl* control = this; control; control = control->Parent()) {
    if (control->destroying_) return true;
  }
  return false;
}

TRect TWinControl::ClientRect() const { return {0, 0, Width(), Height()}; }

void TWinControl::Realign() {
  if (aligning_ || destroying_) return;
  aligning_ = true;
  AlignControls();
  aligning_ = false;
  FitSize();
  // A parent that gives this control its size follows what its contents need, as they shrink too.
  if (Peer() && parent_ && (ParentGivesWidth() || ParentGivesHeight())) parent_->Realign();
}

int TWinControl::NeededWidth() const {
  const TRect area = ClientRect();
  int placed = 0;   // how far the children placed by coordinates reach that grew or moved aside
  int margin = -1;  // left of the nearest child placed by coordinates
  int aligned = 0;  // what the children aligned top and bottom need
  int beside = 0;   // the children aligned left and right
  int client = 0;   // what the child aligned to the client area needs
  int laid_out = 0;  // what the children given their width by AlignControls need
  for (const TControl* control : controls_) {
    if (LaysOutWidth(*control)) {
      laid_out = std::max(laid_out, Width() - control->design_width_ + control->NeededWidth());
      continue;
    }
    if (!control->Visible()) continue;
    switch (control->Align()) {
      case alNone:
        if (control->BoundsRect().Right > control->DesignRight()) {
          placed = std::max(placed, control->BoundsRect().Right);
        }
        if (margin < 0 || control->DesignLeft() - area.Left < margin) {
          margin = std::max(control->DesignLeft() - area.Left, 0);
        }
        break;
      case alTop:
      case alBottom:
        aligned = std::max(aligned, area.Left + control->NeededWidth());
        break;
      case alLeft:
      case alRight:
        beside += control->Width();
        break;
      case alClient:
        client = control->NeededWidth();
        break;
    }
  }
  if (client > 0) aligned = std::max(aligned, area.Left + beside + client);
  // As wide a margin right of the children as the nearest one keeps on the left.
  const int children = std::max(placed > 0 ? placed + margin : 0, aligned);
  return std::max({TControl::NeededWidth(), children > 0 ? children + Width() - area.Right : 0,
                   laid_out});
}

int TWinControl::NeededHeight() const {
  const TRect area = ClientRect();
  const int design_top = area.Top - ContentsShift();  // where the children were placed from
  int stacked = 0;  // the children aligned top and bottom
  int rest = 0;     // the most that one of the others needs
  int placed = 0;   // how low the children placed by coordinates reach that grew or moved down
  int margin = -1;  // above the topmost child placed by coordinates, as designed
  int lowest = 0;   // the lowest bottom of a child placed by coordinates, as designed
  int laid_out = 0;  // what the children given their height by AlignControls need
  for (const TControl* control : controls_) {
    if (LaysOutWidth(*control)) {
      laid_out = std::max(laid_out, Height() - control->design_height_ + control->NeededHeight());
      continue;
    }
    if (!control->Visible()) continue;
    switch (control->Align()) {
      case alTop:
      case alBottom:
        stacked += control->Height();
        break;
      case alLeft:
      case alRight:
      case alClient:
        rest = std::max(rest, control->NeededHeight());
        break;
      case alNone: {
        // Where it goes once laid out with the shift the contents take now.
        const int bottom = control->BoundsRect().Bottom + ContentsShift() - laid_shift_;
        if (bottom > control->DesignBottom()) placed = std::max(placed, bottom);
        lowest = std::max(lowest, control->DesignBottom() - design_top);
        if (const int above = control->DesignTop() - design_top;
            margin < 0 || above < margin) {
          margin = std::max(above, 0);
        }
        break;
      }
    }
  }
  const int children = rest > 0 ? stacked + rest + Height() - area.Height() : 0;
  // As high a margin below the children as the topmost one keeps above, or as was set below
  // them where that is less.
  const int chrome = Height() - area.Height() - ContentsShift();  // above and below the area
  margin = std::min(margin, std::max(design_height_ - chrome - lowest, 0));
  const int below = placed > 0 ? placed + margin + Height() - area.Bottom : 0;
  return std::max({TControl::NeededHeight(), children, below, laid_out});
}

int TWinControl::ContentsGrowth() const {
  // The children's own growth, whatever shift they were laid out with: a caption that changed
  // since then resizes the container, which lays them out anew. A child given its height (a
  // page) grows the container by what its own contents grew, whether it shows or not.
  int grown = 0;
  for (const TControl* control : controls_) {
    if (LaysOutWidth(*control)) {
      grown = std::max(grown, control->ContentsGrowth());
    } else if (control->Visible() && control->Align() == alNone) {
      grown = std::max(grown, control->BoundsRect().Bottom - control->DesignBottom() - laid_shift_);
    }
  }
  return ContentsShift() + grown;
}

void TWinControl::AlignControls() {
  TRect rest = ClientRect();
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* control : controls_) {
      if (control->Align() != align || !control->Visible()) continue;
      switch (align) {
        case alTop:
          control->SetBounds(rest.Left, rest.Top, rest.Width(), control->design_height_);
          rest.Top = std::min(rest.Top + control->Height(), rest.Bottom);
          break;
        case alBottom:
          rest.Bottom =
              std::max(rest.Bottom - control->FittedHeight(control->design_height_), rest.Top);
          control->SetBounds(rest.Left, rest.Bottom, rest.Width(), control->design_height_);
          break;
        case alLeft:
          control->SetBounds(rest.Left, rest.Top, control->design_width_, rest.Height());
          rest.Left = std::min(rest.Left + control->Width(), rest.Right);
          break;
        case alRight:
          rest.Right =
              std::max(rest.Right - control->FittedWidth(control->design_width_), rest.Left);
          control->SetBounds(rest.Right, rest.Top, control->design_width_, rest.Height());
          break;
        case alClient:
          control->SetBounds(rest.Left, rest.Top, rest.Width(), rest.Height());
          break;
        case alNone:
          break;
      }
    }
  }
  MoveAsideOfGrownControls();
}

void TWinControl::MoveAsideOfGrownControls() {
  std::vector<TControl*> placed;
  const int shift = ContentsShift();
  laid_shift_ = shift;
  bool off_place = false;  // a child grew for its text or was moved aside or down
  for (TControl* control : controls_) {
    if (!control->Visible() || control->Align() != alNone) continue;
    placed.push_back(control);
    off_place |= control->Left() != control->DesignLeft() ||
                 control->BoundsRect().Right != control->DesignRight() ||
                 control->Top() != control->DesignTop() + shift ||
                 control->BoundsRect().Bottom != control->DesignBottom() + shift;
  }
  if (!off_place) return;
  std::stable_sort(placed.begin(), placed.end(), [](const TControl* a, const TControl* b) {
    return a->DesignLeft() < b->DesignLeft();
  });
  for (size_t i = 0; i < placed.size(); ++i) {
    TControl& control = *placed[i];
    int left = control.DesignLeft();
    // Every control that ends left of this one moves it, whatever its row, so that the controls
    // of a column (the edits beside a column of labels) stay in line.
    for (size_t j = 0; j < i; ++j) {
      const TControl& before = *placed[j];
      if (before.DesignRight() > control.DesignLeft()) continue;
      const int gap = control.DesignLeft() - before.DesignRight();
      left = std::max(left, before.BoundsRect().Right + gap);
    }
    if (left != control.Left()) control.MoveTo(left, control.Top());
  }
  std::stable_sort(placed.begin(), placed.end(), [](const TControl* a, const TControl* b) {
    return a->DesignTop() < b->DesignTop();
  });
  for (size_t i = 0; i < placed.size(); ++i) {
    TControl& control = *placed[i];
    int top = control.DesignTop() + shift;
    // Every control that ends above this one moves it, whatever its column, so that the
    // controls of a row stay in line.
    for (size_t j = 0; j < i; ++j) {
      const TControl& before = *placed[j];
      if (before.DesignBottom() > control.DesignTop()) continue;
      const int gap = control.DesignTop() - before.DesignBottom();
      top = std::max(top, before.BoundsRect().Bottom + gap);
    }
    if (top != control.Top()) control.MoveTo(control.Left(), top);
  }
}

namespace {
TForm* OwnerForm(const TComponent& component) {
  for (TComponent* owner = component.Owner(); owner; owner = owner->Owner()) {
    if (auto* form = dynamic_cast<TForm*>(owner)) return form;
  }
  return nullptr;
}
}  // namespace

bool TWinControl::UserKeyDown(uint16_t key, TShiftState shift) {
  if (OnKeyDown) {
    OnKeyDown(*this, key, shift);
    if (key == 0) return true;
  }
  // The pop-up menus of the control and its parents come first, then the actions of the window.
  // A view's panel shows in another window: its controls then take the view's own short cuts
  // last, but for a field that edits text, whose keys are its own.
  const uint16_t short_cut = KeyShortCut(key, shift);
  for (TControl* control = this; control; control = control->Parent()) {
    if (TPopupMenu* menu = control->PopupMenu(); menu && menu->IsShortCut(short_cut)) return true;
  }
  TForm* form = ParentForm();
  if (form && form->IsShortCut(key, shift)) return true;
  if (TForm* maker = OwnerForm(*this); maker && maker != form && !EditsText() &&
      maker->IsShortCut(key, shift)) {
    return true;
  }
  if ((key == VK_RETURN || key == VK_ESCAPE) && !WantsKey(key) && form) {
    return form->DialogKey(key);
  }
  return false;
}

bool TWinControl::UserKeyUp(uint16_t key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(*this, key, shift);
  return key == 0;
}

bool TWinControl::UserKeyPress(char key) {
  if (OnKeyPress) OnKeyPress(*this, key);
  return key == 0;
}

void TWinControl::CreatePeers() {
  TControl::CreatePeers();
  if (!MakesChildPeers()) return;
  for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->CreatePeers();
}

void TWinControl::DestroyPeers() {
  for (TControl* control : controls_) control->DestroyPeers();
  TControl::DestroyPeers();
}

}  // namespace tav
