#include "ui/controls/rich_edit.h"

namespace tav {

void TRichEdit::LinesChanged(TStringsChange change, int index) {
  switch (change) {
    case scReset:
      line_fonts_.assign(Lines().Count(), SelAttributes);
      break;
    case scAdded:
      line_fonts_.insert(line_fonts_.begin() + index, SelAttributes);
      break;
    case scChanged:
      break;
    case scDeleted:
      line_fonts_.erase(line_fonts_.begin() + index);
      break;
  }
  TMemo::LinesChanged(change, index);
}

}  // namespace tav
