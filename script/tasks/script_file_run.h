#pragma once

#include <string>

#include "script/tasks/script_task_interface.h"

namespace tav {

// Runs the script stored in the file on a new task that frees itself after on_finished, under
// the script debugger in debug mode. The working folder becomes the file's, so that the script
// finds its files beside it. What loading the script raises reaches the caller, the task freed.
void RunScriptFile(const std::string& file_name, bool debug_mode,
                   TScriptTaskInterface::THandler on_finished = {});

}  // namespace tav
