/*
 * Passes a change of a page's caption on to its parent's adapter as asItems.
 */
#include "ui/qt/controls/qt_tab_sheet.h"

namespace tav {

void TQtTabSheet::Apply(TAspect aspect, int) {
  if (aspect != asText || !control_.Parent()) return;
  if (TQtControl* page_control = Of(*control_.Parent())) page_control->Changed(asItems, -1);
}

}  // namespace tav
