#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "script/tasks/script_debugger_interface.h"
#include "script/tasks/script_task_interface.h"
#include "script/composites/sl_block.h"
#include "script/interpreter/current_failure.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/interpreter/sl_interpreter.h"

namespace tav {

enum TScriptTaskState : uint8_t {
  stIdle,
  stStartRequested,
  stDebugStartRequested,
  stRunning,
  stSteppingInto,
  stSteppingOver,
  stFinished,
  stFailed  // failed or aborted
};

// Runs one script on a task of its own ("ScriptTask") on the main scheduler: in slices of the
// shared interpreter, sleeping while the script waits, one step per debugger command in debug
// mode. It reports the end through OnFinished, and a failure as a runtime error line that names
// file and line when the script was loaded with positions. Registered with ScriptTaskManager
// while it lives; GUI thread only.
class TScriptTask final : public TScriptTaskInterface {
 public:
  TScriptTask();
  ~TScriptTask() override;
  TScriptTask(const TScriptTask&) = delete;
  TScriptTask& operator=(const TScriptTask&) = delete;

  TSLBlock* GetScript() const override { return script_.Get(); }
  void SetScript(TSLBlock* script) override { script_ = script; }
  TSLContext* GetContext() const override { return context_.Get(); }
  void SetContext(TSLContext* context) override;
  bool GetAutoFree() const override { return auto_free_; }
  void SetAutoFree(bool auto_free) override { auto_free_ = auto_free; }
  bool GetDebugMode() const override { return debug_mode_; }
  void SetDebugMode(bool debug_mode) override { debug_mode_ = debug_mode; }
  std::string GetErrorText() const override { return error_text_; }
  bool IsActive() const override { return state_ != stIdle; }
  uint32_t GetID() const override { return id_; }
  TScriptDebuggerInterface* GetDebugger() const override { return debugger_.get(); }
  void Reset() override;
  void PushParameter(TSLObject* value) override;
  TRef<TSLObject> PopResult() override;
  // Loads with element positions in debug mode.
  void LoadScript(const std::string& path) override;
  void Start() override;
  void Abort() override;
  void Continue() override;

  // The debugger's commands; they act while the script runs, steps or halts.
  void StepInto();
  void StepOver();
  void Run();

  TScriptTaskState State() const { return state_; }

 private:
  void TaskStep();
  void ExecRun(TScriptTaskState mode);
  void Finish(bool failed);
  // Ends the run with the error line of the failure's message, and cuts the context's stacks
  // back.
  void ReportFailure(const TFailure& failure);
  // The error line of a failure: "[file, line] Runtime error: " and the message when the
  // failing token knows where it stood, else "Runtime error: " and the message.
  std::string RuntimeErrorText(const std::string& message);
  void TraceElement(TSLObject* token);
  // The interpreter's trace hook: reaches the task of the context.
  static void TraceContext(TSLContextImplementation& context, TSLObject* token);
  void Command(TScriptTaskState state);
  // Lets go of the context, which no longer reaches this task.
  void DropContext();
  TSLContextImplementation& Context() const;
  std::string ClassName() const;

  TRef<TSLInterpreter> interpreter_;
  TKxSignal signal_;
  TKxTask step_task_;  // after signal_, so that it goes before it
  TScriptTaskState state_ = stIdle;
  std::unique_ptr<TScriptDebuggerInterface> debugger_;
  TRef<TSLBlock> script_;
  TRef<TSLContext> context_;
  bool auto_free_ = false;
  bool debug_mode_ = false;
  std::string error_text_;
  uint32_t id_ = 0;
};

}  // namespace tav
