#pragma once

#include "tools/layout/context/pl_context.h"

namespace tav {

// Shows a document in a window: always its first page, on a white sheet a little larger.
class TPLViewContext : public TPLContext {
 public:
  void Paint();
};

}  // namespace tav
