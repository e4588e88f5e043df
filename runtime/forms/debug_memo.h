#pragma once

#include "runtime/debug/debug_manager.h"
#include "ui/controls/memo.h"

namespace tav {

// The debug window's memo: the debug manager appends the shown lines to it.
class TDebugMemo : public TMemo, public TDebugOutput {
 public:
  explicit TDebugMemo(TComponent* owner) : TMemo(owner) {}
  void AppendLine(const std::string& line) override { Lines().Add(line); }
};

}  // namespace tav
