/*
 * Keeps one page of a page control visible and makes the controls of its pages, at once or on
 * first showing. SetActivePage swaps the visible page and calls Shown, which creates the child
 * peers that MakesChildPeers has held back. ControlsChanged restores the rule that the active page
 * is one of the pages, or null when there are none. Pages are found by going through the child
 * controls, so an index counts tab sheets only, including those without a visible tab.
 */
#include "ui/controls/page_control.h"

namespace tav {

TPageControl* TTabSheet::PageControl() const {
  return Parent() && Parent()->Kind() == ckPageControl ? static_cast<TPageControl*>(Parent())
                                                       : nullptr;
}

bool TTabSheet::MakesChildPeers() const {
  const TPageControl* page_control = PageControl();
  return Peer() && (children_shown_ || !page_control || !page_control->MakesPagesOnDemand);
}

void TTabSheet::CreatePeers() {
  TWinControl::CreatePeers();
  const TPageControl* page_control = PageControl();
  // A page that was made active before it had a peer gets its held-back controls here.
  if (page_control && page_control->ActivePage() == this) Shown();
}

void TTabSheet::DestroyPeers() {
  // A page on demand whose peer is made again waits once more until it is shown.
  children_shown_ = false;
  TWinControl::DestroyPeers();
}

void TTabSheet::Shown() {
  if (!Peer() || MakesChildPeers()) return;  // its controls have theirs
  // From here on MakesChildPeers is true, so this runs once for each peer of the page.
  children_shown_ = true;
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->CreatePeers();
  Realign();
}

void TTabSheet::SetPageControl(TPageControl* page_control) {
  // Hidden first, so that it does not show over the active page; ControlsChanged decides which
  // page is visible.
  SetVisible(false);
  SetParent(page_control);
}

void TTabSheet::SetTabVisible(bool visible) {
  if (visible == tab_visible_) return;
  tab_visible_ = visible;
  if (TPageControl* page_control = PageControl()) page_control->ControlsChanged();
}

int TTabSheet::PageIndex() const {
  const TPageControl* page_control = PageControl();
  if (!page_control) return -1;
  for (int i = 0; i < page_control->PageCount(); ++i) {
    if (page_control->Pages(i) == this) return i;
  }
  return -1;
}

int TPageControl::PageCount() const {
  int count = 0;
  for (int i = 0; i < ControlCount(); ++i) count += Controls(i)->Kind() == ckTabSheet;
  return count;
}

TTabSheet* TPageControl::Pages(int index) const {
  for (int i = 0; i < ControlCount(); ++i) {
    // index falls by one at tab sheets only, so other children do not count. A negative index or
    // one past the end finds nothing and gives nullptr.
    if (Controls(i)->Kind() == ckTabSheet && index-- == 0)
      return static_cast<TTabSheet*>(Controls(i));
  }
  return nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page) {
  // A page of another control is refused; null is accepted and leaves no page active.
  if (page && page->PageControl() != this) return;
  if (page == active_page_) return;
  if (active_page_) active_page_->SetVisible(false);
  active_page_ = page;
  if (active_page_) {
    active_page_->SetVisible(true);
    active_page_->Shown();
  }
  Changed(asSelection);
}

bool TPageControl::TabsShown() const {
  for (int i = 0; i < PageCount(); ++i) {
    if (Pages(i)->TabVisible()) return true;
  }
  return false;
}

TRect TPageControl::ClientRect() const {
  if (!TabsShown()) return {0, 0, Width(), Height()};
  // With a tab row of 26, a control of 289 x 193 has its client area from 4, 28 to 285, 189.
  return {4, TabHeight() + 2, Width() - 4, Height() - 4};
}

void TPageControl::UserSelectPage(int index) {
  TTabSheet* page = Pages(index);
  if (!page || page == active_page_) return;
  bool allow = true;
  if (OnChanging) OnChanging(*this, allow);
  if (!allow) {
    Changed(asSelection);  // the tab row shows the page that stays
    return;
  }
  SetActivePage(page);
  // Fired here and not in SetActivePage, which code calls too.
  if (OnChange) OnChange(*this);
}

void TPageControl::CreatePeers() {
  TWinControl::CreatePeers();
  // The tab row's height can differ once the back end measures it, and the pages start below it.
  Realign();
}

void TPageControl::AlignControls() {
  const TRect client = ClientRect();
  for (int i = 0; i < PageCount(); ++i) {
    Pages(i)->SetBounds(client.Left, client.Top, client.Width(), client.Height());
  }
}

bool TPageControl::LaysOutWidth(const TControl& child) const {
  if (child.Kind() != ckTabSheet) return false;
  const auto& page = static_cast<const TTabSheet&>(child);
  // A page made on demand that has not shown yet needs nothing beyond the pages that have.
  return page.TabVisible() && (!MakesPagesOnDemand || page.MakesChildPeers());
}

void TPageControl::ControlsChanged() {
  bool active_page_stays = false;  // compares pointers only: a page that went may be half gone
  for (int i = 0; i < PageCount(); ++i) active_page_stays |= Pages(i) == active_page_;
  // Cleared before SetActivePage, which would otherwise call SetVisible on the page that went.
  if (!active_page_stays) active_page_ = nullptr;
  if (!active_page_ && PageCount() > 0) SetActivePage(Pages(0));
  for (int i = 0; i < PageCount(); ++i) Pages(i)->SetVisible(Pages(i) == active_page_);
  Changed(asItems);
  Realign();  // below the tab row as high as its captions need
}

}  // namespace tav
