#pragma once

#include <algorithm>
#include <functional>

#include "ui/win_control.h"

namespace tav {

class TPageControl;

// One page of a page control; only the active page is visible.
class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* owner) : TWinControl(owner, ckTabSheet) {}

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetControlText(caption); }
  TPageControl* PageControl() const;
  void SetPageControl(TPageControl* page_control);
  bool TabVisible() const { return tab_visible_; }
  void SetTabVisible(bool visible);
  int PageIndex() const;

  bool MakesChildPeers() const override;
  void CreatePeers() override;  // the controls of the active page with it
  void DestroyPeers() override;

 private:
  friend class TPageControl;

  void Shown();  // made the active page

  bool tab_visible_ = true;
  bool children_shown_ = false;  // since its peer came: made the active page once
};

// Pages with a row of tabs above them; the row is gone when no tab is visible. Setting the
// active page in code fires nothing; the user's choice asks OnChanging and fires OnChange.
class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* owner) : TWinControl(owner, ckPageControl) {
    SetBounds(0, 0, 289, 193);
  }

  int PageCount() const;
  TTabSheet* Pages(int index) const;
  TTabSheet* ActivePage() const { return active_page_; }
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const { return active_page_ ? active_page_->PageIndex() : -1; }
  bool TabsShown() const;
  TRect ClientRect() const override;
  // The tab row's height: as high as its back end needs for the captions, at least kTabHeight.
  int TabHeight() const { return std::max(kTabHeight, TControl::NeededHeight()); }

  static constexpr int kTabHeight = 26;
  // Before showing: the tab row scrolls when its tabs do not fit, so that many pages need no
  // more width than their widest tab.
  bool ScrollTabs = false;
  // A page's controls get their peers when the page is first shown, so that many pages of like
  // contents show as fast as one: their sizes follow the page that shows.
  bool MakesPagesOnDemand = false;
  std::function<void(TComponent& sender, bool& allow)> OnChanging;
  TNotifyEvent OnChange;

  void UserSelectPage(int index);
  void CreatePeers() override;  // places the pages below the back end's tab row

 protected:
  void AlignControls() override;
  // Every page with a tab, shown or not, so that the control keeps its width from page to page;
  // of pages made on demand those shown once.
  bool LaysOutWidth(const TControl& child) const override;
  bool GivesHeight(const TControl& child) const override { return child.Kind() == ckTabSheet; }
  void ControlsChanged() override;

 private:
  friend class TTabSheet;

  TTabSheet* active_page_ = nullptr;
};

}  // namespace tav
