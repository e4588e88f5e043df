/*
 * Shows a TPageControl as a tab bar and a frame inside one plain widget. Apply rebuilds the tabs
 * from the model's pages and marks the active one; a tab the user picks is turned into a page
 * index through tab_pages_ and handed to the model. That table must match the tab bar, tab for
 * tab.
 */
#include "ui/qt/controls/qt_page_control.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QTabBar>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {

TQtPageControl::TQtPageControl(TPageControl& control)
    : TQtControl(control, new QWidget(ParentWidget(control))),
      page_control_(control),
      tabs_(new QTabBar(Widget())),
      pane_(new QFrame(Widget())) {
  pane_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  pane_->lower();
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  tabs_->setUsesScrollButtons(control.ScrollTabs);
  QObject::connect(tabs_, &QTabBar::currentChanged, Context(), [this](int tab) {
    // Qt reports -1 once no tab is left, and makes the first added tab current before its page is
    // in tab_pages_; both stop here.
    if (tab < 0 || tab >= static_cast<int>(tab_pages_.size())) return;
    const int page = tab_pages_[tab];
    // The tab row is set again from the model's active page, which need not be the one picked.
    if (UserAction([&] { page_control_.UserSelectPage(page); })) Changed(asSelection, -1);
  });
}

int TQtPageControl::TextWidth() const {
  const int tabs = TextFitWidth(*tabs_);
  return tabs > 0 ? tabs + 4 : 0;  // the tab row's margins
}

int TQtPageControl::TextHeight() const {
  return tabs_->count() > 0 ? tabs_->sizeHint().height() : 0;
}

// At 300 by 200 with tabs 24 high, the tab row is 296 wide from x 2 and the pane runs from y 24
// for 176; without tabs the pane fills all 200.
void TQtPageControl::Layout() {
  const bool tabs_shown = page_control_.TabsShown();
  tabs_->setVisible(tabs_shown);
  const int top = tabs_shown ? page_control_.TabHeight() : 0;
  tabs_->setGeometry(2, 0, page_control_.Width() - 4, page_control_.TabHeight());
  pane_->setGeometry(0, top, page_control_.Width(), page_control_.Height() - top);
}

void TQtPageControl::Apply(TAspect aspect, int) {
  switch (aspect) {
    case asBounds:
      Layout();
      break;
    case asItems:
      while (tabs_->count() > 0) tabs_->removeTab(0);
      tab_pages_.clear();
      for (int page = 0; page < page_control_.PageCount(); ++page) {
        // Tab and page numbers part here: with page 1 of three hidden, tab_pages_ holds 0 and 2,
        // so tab 1 is page 2.
        if (!page_control_.Pages(page)->TabVisible()) continue;
        tabs_->addTab(ToQString(page_control_.Pages(page)->Caption()));
        tab_pages_.push_back(page);
      }
      Layout();
      [[fallthrough]];
    case asSelection: {
      const int page = page_control_.ActivePageIndex();
      // An active page without a tab matches nothing and leaves the current tab alone.
      for (size_t tab = 0; tab < tab_pages_.size(); ++tab) {
        if (tab_pages_[tab] == page) tabs_->setCurrentIndex(static_cast<int>(tab));
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace tav
