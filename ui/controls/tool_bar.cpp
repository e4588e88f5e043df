/*
 * Sizes the visible controls of a bar, sorts them into rows and places them, and lets a button
 * follow a linked action. AlignControls sets the sizes first, because Rows wraps by the widths the
 * controls then have; NeededHeight works from the same rows. A button's click goes to its own
 * OnClick or, without one, through link_ to the action.
 */
#include "ui/controls/tool_bar.h"

#include <algorithm>

namespace tav {

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner, ckToolBar) {
  SetBounds(0, 0, 200, 29);
  SetAlign(alTop);
}

void TToolBar::SetImages(TImageList* images) {
  if (images == images_) return;
  images_ = images;
  for (int i = 0; i < ControlCount(); ++i) {
    if (Controls(i)->Kind() != ckToolButton) continue;
    static_cast<TToolButton*>(Controls(i))->Changed(asImages);
  }
}

int TToolBar::RowHeight(const TControl& control) const {
  return std::max(ButtonHeight, control.NeededHeight());
}

std::vector<TToolBar::TRow> TToolBar::Rows() const {
  std::vector<TRow> rows;
  int left = kIndent;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* control = Controls(i);
    if (!control->Visible()) continue;
    // At width 200 a row may reach to 198, so eight buttons of 23 end at 186 and a ninth wraps.
    // Requiring left > kIndent gives a control wider than the bar a row of its own without an
    // empty one before it.
    if (rows.empty() || (left > kIndent && left + control->Width() > Width() - kIndent)) {
      rows.emplace_back();
      left = kIndent;
    }
    rows.back().Controls.push_back(control);
    rows.back().Height = std::max(rows.back().Height, RowHeight(*control));
    left += control->Width();
  }
  return rows;
}

void TToolBar::AlignControls() {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* control = Controls(i);
    if (!control->Visible()) continue;
    const bool separator = control->Kind() == ckToolButton &&
                           static_cast<TToolButton*>(control)->Style == tbsSeparator;
    const int width = separator                         ? 8
                      : control->Kind() == ckToolButton ? ButtonWidth
                                                        : control->Width();
    // A button without an image grows as wide as its caption.
    control->SetBounds(control->Left(), control->Top(), width, RowHeight(*control));
  }
  const std::vector<TRow> rows = Rows();
  // A single row is centred, so one of 22 in a height of 29 starts at 3; several rows start below
  // the top margin.
  int top = rows.size() == 1 ? (Height() - rows[0].Height) / 2 : kMargins / 2;
  for (const TRow& row : rows) {
    int left = kIndent;
    for (TControl* control : row.Controls) {
      control->SetBounds(left, top + (row.Height - control->Height()) / 2, control->DesignWidth(),
                         control->DesignHeight());
      left += control->Width();
    }
    top += row.Height;
  }
}

int TToolBar::NeededWidth() const {
  int widest = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    if (Controls(i)->Visible()) widest = std::max(widest, Controls(i)->Width());
  }
  return std::max(TControl::NeededWidth(), widest + 2 * kIndent);
}

int TToolBar::NeededHeight() const {
  // From the controls' own needs, not from where they lie: the bar centres them in its height.
  const std::vector<TRow> rows = Rows();
  // One row of plain buttons asks for nothing; two rows of 22 need 4 + 44 = 48.
  if (rows.size() == 1 && rows[0].Height <= ButtonHeight) return 0;
  int height = kMargins;
  for (const TRow& row : rows) height += row.Height;
  return height;
}

TToolButton::TToolButton(TComponent* owner)
    : TControl(owner, ckToolButton), link_([this] {
        SetCaption(Action()->Caption());
        SetEnabled(Action()->Enabled());
        SetVisible(Action()->Visible());
        SetImageIndex(Action()->ImageIndex());
        // The hint follows the action only while it is empty or still the one the action gave
        // last; action_hint_ is updated afterwards, as the comparison needs the old one.
        if (Hint().empty() || Hint() == action_hint_) SetHint(Action()->Hint());
        action_hint_ = Action()->Hint();
        if (Style == tbsCheck) SetDown(Action()->Checked());
      }) {
  SetBounds(0, 0, 23, 22);
}

void TToolButton::SetImageIndex(int index) {
  if (index == image_index_) return;
  image_index_ = index;
  Changed(asImages);
}

void TToolButton::SetDown(bool down) {
  if (down == down_) return;
  down_ = down;
  Changed(asChecked);
}

void TToolButton::Click() {
  if (!Enabled() || Style == tbsSeparator) return;
  // Toggled first, so that an OnClick handler sees the new state of Down.
  if (Style == tbsCheck) SetDown(!down_);
  if (OnClick) {
    OnClick(*this);
  } else {
    link_.Execute();
  }
}

}  // namespace tav
