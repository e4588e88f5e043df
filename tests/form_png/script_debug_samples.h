#pragma once

#include <memory>

#include "ui/form.h"

namespace tav::form_png {

// The script task manager listing a task at a breakpoint, one that waits and one without context.
std::unique_ptr<TForm> ScriptTaskManagerSample();
// The script debugger halted in the stepping fixture: the position bold, another breakpoint red,
// the stack views filled. Needs the storage manager.
std::unique_ptr<TForm> ScriptDebuggerSample();

}  // namespace tav::form_png
