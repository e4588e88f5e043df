/*
 * Records which elements fall on which page while the lines are arranged, and draws the context's
 * page from that record.
 */
#include "tools/layout/elements/pl_flow_box.h"

#include "tools/layout/context/pl_context.h"

namespace tav {

void TPLFlowBox::Clear() {
  pages_.clear();
  TPLTextBox::Clear();
}

void TPLFlowBox::BreakPage(TLineState& state) {
  const int32_t first = pages_.empty() ? 0 : pages_.back().LastIndex + 1;
  // The line being placed opens the next page: after a page 0..9, a LineStart of 17 records
  // 10..16.
  pages_.push_back({first, state.LineStart - 1});
  state.Y = 0;
}

void TPLFlowBox::DrawContents(TPLContext& context) {
  const int32_t index = context.PageIndex();
  if (index < 0 || index >= PageCount()) return;
  const TPLFlowPage& page = pages_[index];
  for (int32_t i = page.FirstIndex; i <= page.LastIndex; ++i) {
    Elements().Get(i).Process(phDraw, context);
  }
}

}  // namespace tav
