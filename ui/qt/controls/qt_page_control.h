#pragma once

#include <vector>

#include "ui/controls/page_control.h"
#include "ui/qt/qt_control.h"

class QFrame;
class QTabBar;

namespace tav {

// A tab row above a framed pane; the pages are controls of their own that the model places
// on the pane. Tabs are shown for the pages whose tab is visible.
class TQtPageControl : public TQtControl {
 public:
  explicit TQtPageControl(TPageControl& control);
  int TextWidth() const override;  // the tab row's, every tab whole
  int TextHeight() const override;

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  void Layout();

  TPageControl& page_control_;
  QTabBar* tabs_;
  QFrame* pane_;
  std::vector<int> tab_pages_;  // the page index of each tab
};

}  // namespace tav
