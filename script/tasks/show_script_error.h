#pragma once

#include "script/tasks/script_task_interface.h"

namespace tav {

// As the OnFinished of a script that a command starts: such scripts change the drive, so the
// user must see why one failed. Shows the runtime error of a failed task in a message box,
// posted to the message loop.
void ShowScriptError(TScriptTaskInterface& ended);

}  // namespace tav
