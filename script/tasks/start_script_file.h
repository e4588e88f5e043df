#pragma once

#include <string>

#include "script/tasks/script_task_interface.h"

namespace tav {

// Starts the script file in a task of its own that frees itself after on_finished, under the
// debugger when debug is set; its runtime errors name file and line either way. With in_its_folder the current folder becomes the script's, so that
// it finds its files beside it. Raises what creating the task or loading the file raises.
void StartScriptFile(const std::string& file_name, bool debug, bool in_its_folder,
                     TScriptTaskInterface::THandler on_finished = {});

}  // namespace tav
