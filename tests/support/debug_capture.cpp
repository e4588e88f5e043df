/*
 * Puts its own manager into the global DebugManager and restores the former one when destroyed, so
 * nested captures must end in reverse order.
 */
#include "tests/support/debug_capture.h"

namespace tav::test {

DebugCapture::DebugCapture() : previous_(DebugManager) {
  manager_.SetOutput(this);
  manager_.SetDebugMode(true);
  DebugManager = &manager_;
}

DebugCapture::~DebugCapture() { DebugManager = previous_; }

void DebugCapture::AppendLine(const std::string& line) {
  std::lock_guard guard(lock_);
  lines_.push_back(line);
}

std::vector<std::string> DebugCapture::Lines() const {
  std::lock_guard guard(lock_);
  return lines_;
}

}  // namespace tav::test
