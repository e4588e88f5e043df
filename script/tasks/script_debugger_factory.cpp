/*
 * Defines the global debugger factory pointer, which starts out null.
 */
#include "script/tasks/script_debugger_factory.h"

namespace tav {

TScriptDebuggerFactory* ScriptDebuggerFactory = nullptr;

}  // namespace tav
