#pragma once

#include <string>

namespace tav {

// Starts the script file in a task of its own that frees itself when it ends, under the debugger
// when debug is set. With in_its_folder the current folder becomes the script's, so that it finds
// its files beside it. Raises what creating the task or loading the file raises.
void StartScriptFile(const std::string& file_name, bool debug, bool in_its_folder);

}  // namespace tav
