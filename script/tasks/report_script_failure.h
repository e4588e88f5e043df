#pragma once

#include <functional>
#include <string>

#include "script/tasks/script_task_interface.h"

namespace tav {

// The OnFinished of a script that a command starts: such scripts change the drive, so the user
// must see why one failed. Hands the failure of a failed run (FailureMessage) to report, which
// tells the user, as a warning of the window that started it does.
TScriptTaskInterface::THandler ReportScriptFailure(
    std::function<void(const std::string& text)> report);

}  // namespace tav
