#pragma once

#include <cstdint>
#include <vector>

#include "tools/layout/elements/pl_text_box.h"

namespace tav {

// One page of a flow box: its elements FirstIndex..LastIndex (none when LastIndex is lower).
struct TPLFlowPage {
  int32_t FirstIndex = 0;
  int32_t LastIndex = -1;
};

// A text box whose lines are broken into pages of its inner height; drawing shows the page
// that the context draws. A laid-out flow box has at least one page.
class TPLFlowBox : public TPLTextBox {
 public:
  int32_t PageCount() const { return static_cast<int32_t>(pages_.size()); }
  const std::vector<TPLFlowPage>& Pages() const { return pages_; }

  void Clear() override;

 protected:
  void DrawContents(TPLContext& context) override;
  void ResetPages() override { pages_.clear(); }
  void BreakPage(TLineState& state) override;

 private:
  std::vector<TPLFlowPage> pages_;
};

}  // namespace tav
