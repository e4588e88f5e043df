#pragma once

#include <vector>

#include "ui/controls/memo.h"

namespace tav {

// A memo whose lines each have their own font and colour: a line takes the current
// attributes (SelAttributes) when it is added.
class TRichEdit : public TMemo {
 public:
  explicit TRichEdit(TComponent* owner) : TMemo(owner, ckRichEdit) {}

  TFont SelAttributes;
  const TFont& LineAttributes(int line) const { return line_fonts_.at(line); }

 protected:
  void LinesChanged(TStringsChange change, int index) override;

 private:
  std::vector<TFont> line_fonts_;  // one per line
};

}  // namespace tav
