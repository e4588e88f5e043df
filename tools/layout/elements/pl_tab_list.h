#pragma once

#include <cstdint>

#include "tools/layout/elements/pl_object.h"

namespace tav {

// The tab positions of a text box: every multiple of DefaultWidth.
class TPLTabList : public TPLObject {
 public:
  int32_t DefaultWidth = 0;

  // The smallest multiple of DefaultWidth beyond the position; the position itself when
  // DefaultWidth is 0 or less.
  int32_t NextTab(int32_t position) const;

  void Process(TPLPhase, TPLContext&) override {}
};

}  // namespace tav
