/*
 * Wraps a callback in a task handler that calls it only for a failed run with a non-empty message.
 */
#include "script/tasks/report_script_failure.h"

#include <utility>

namespace tav {

TScriptTaskInterface::THandler ReportScriptFailure(
    std::function<void(const std::string& text)> report) {
  return [report = std::move(report)](TScriptTaskInterface& ended) {
    if (ended.Failed() && !ended.FailureMessage().empty()) report(ended.FailureMessage());
  };
}

}  // namespace tav
