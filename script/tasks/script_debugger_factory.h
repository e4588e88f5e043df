#pragma once

#include <memory>

#include "script/tasks/script_debugger_interface.h"

namespace tav {

// Makes the debugger of a script task started in debug mode; the script bindings provide it.
class TScriptDebuggerFactory {
 public:
  virtual ~TScriptDebuggerFactory() = default;
  virtual std::unique_ptr<TScriptDebuggerInterface> CreateDebugger() = 0;
};

// The program's debugger factory, nullptr while there is none.
extern TScriptDebuggerFactory* ScriptDebuggerFactory;

}  // namespace tav
