#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/objects/ref_obj.h"
#include "script/interpreter/sl_context.h"
#include "script/values/sl_object.h"

namespace tav {

class TScriptTaskInterface;

// What changed last in the script debugger's model; the window reacts to each.
enum TScrModelChange : uint8_t {
  mcReset,
  mcScriptAdded,
  mcStepRequested,
  mcHalted,
  mcRuntimeError,
  mcRunRequested,
  mcFinished,
  mcStarted,
  mcPositionShown,
  mcPositionLeft,
  mcPositionCleared,
  mcBreakpointCleared,
  mcBreakpointSet,
  mcStatusText
};

// The state of a current position.
enum TPositionState : int32_t { psShown, psNotShown, psCleared };

// A range of a script's stored text, in bytes; Value is a position's state or a breakpoint's
// storage ID.
struct TTextSelection {
  int32_t Start = 0;
  int32_t Length = 0;
  int32_t Value = 0;
};

// A breakpoint and the decoded name element whose flag it set.
struct TBreakpoint : TTextSelection {
  TRef<TSLObject> Element;
};

// One script the debugger shows: its current position and its breakpoints, on the elements of
// the value that the run decoded from it (a plain run may decode the storage anew meanwhile).
struct TScriptSelection {
  uint16_t ID = 0;
  TRef<TSLObject> Data;
  TTextSelection Position;
  std::vector<TBreakpoint> Breakpoints;
};

// The script debugger's model between the script task and the window: every change sets the
// change code and calls the handler, which reads the model.
class TScrModel {
 public:
  using THandler = std::function<void(TScrModel& model)>;

  ~TScrModel();

  void SetHandler(THandler handler) { handler_ = std::move(handler); }
  TScrModelChange Change() const { return change_; }
  uint16_t CurrentID() const { return current_id_; }
  // The breakpoint of the current script that the last change concerns.
  const TBreakpoint& CurrentBreakpoint() const;
  const TScriptSelection* Selection(uint16_t id) const;
  const std::vector<std::string>& ScriptNames() const { return script_names_; }

  TSLContext* Context() const { return context_.Get(); }
  void SetContext(TSLContext* context) { context_ = context; }
  TScriptTaskInterface* Task() const { return task_; }
  void SetTask(TScriptTaskInterface* task) { task_ = task; }
  const std::string& StatusText() const { return status_text_; }
  void SetStatusText(const std::string& text);

  // Forgets every script and breakpoint, and clears the breakpoint flags of their elements.
  void Reset();
  void AddScript(const std::string& storage_name, uint16_t id);
  // Changes that are reported only when the last change was another.
  void Notify(TScrModelChange change);
  void ShowPosition(uint16_t id, int32_t position, int32_t length);
  void ClearPosition();
  // Sets or clears the breakpoint of the name element whose text holds the position, both ends
  // included; anywhere else nothing happens.
  void ToggleBreak(uint16_t id, int32_t position);

 private:
  TScriptSelection* FindSelection(uint16_t id);
  TScriptSelection& Added(const std::string& storage_name, uint16_t id);
  void Changed(TScrModelChange change);
  void ClearBreakpointFlags();

  TScrModelChange change_ = mcReset;
  THandler handler_;
  std::vector<std::string> script_names_;
  TRef<TSLContext> context_;
  TScriptTaskInterface* task_ = nullptr;
  uint16_t current_id_ = 0;
  size_t breakpoint_index_ = 0;
  std::string status_text_;
  std::vector<TScriptSelection> selections_;
};

}  // namespace tav
