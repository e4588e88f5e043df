#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "runtime/debug/debug_manager.h"

namespace tav::test {

// Installs a debug manager in debug mode whose shown lines are kept for assertions.
class DebugCapture : public TDebugOutput {
 public:
  DebugCapture();
  ~DebugCapture() override;

  void AppendLine(const std::string& line) override;
  std::vector<std::string> Lines() const;
  TDebugManager& Manager() { return manager_; }

 private:
  mutable std::mutex lock_;  // lines may come from any thread when no message loop runs
  std::vector<std::string> lines_;
  TDebugManager manager_;
  TDebugManager* previous_;
};

}  // namespace tav::test
