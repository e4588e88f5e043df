/*
 * Drives one script as a state machine: Start, Abort and the debugger commands only set state_ and
 * raise signal_, and TaskStep, run by step_task_, acts on the state it finds. A run passes from a
 * start request through OnStarted to ExecRun, which makes one interpreter call per step and then
 * sets up the next wait. Its end goes through stFinished or stFailed to Finish, which returns the
 * task to stIdle. Start needs a script and a context, set by LoadScript or by the setters.
 */
#include "script/tasks/script_task.h"

#include "runtime/objects/class_name.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/interpreter/current_failure.h"
#include "script/tasks/auto_free.h"
#include "script/text/dbg_info.h"
#include "script/paths/file_name_part.h"
#include "script/tasks/script_debugger_factory.h"
#include "script/tasks/script_task_manager.h"
#include "script/words/sl_script_log_procedure.h"
#include "script/storage/storage_manager.h"

namespace tav {

namespace {
TScriptTaskManager& RequireScriptTaskManager() {
  if (!ScriptTaskManager) throw Exception("script task manager not created");
  return *ScriptTaskManager;
}
}  // namespace

TScriptTask::TScriptTask()
    : interpreter_(&CurrentStorageManager().Interpreter()), step_task_("ScriptTask") {
  // Fetched first, so that a missing manager throws before the step task is started.
  TScriptTaskManager& manager = RequireScriptTaskManager();
  step_task_.OnExecute = [this](TKxTask&) { TaskStep(); };
  step_task_.Start();
  // WaitFor only sets up the wait and returns; the first TaskStep comes when Start raises the
  // signal.
  step_task_.WaitFor(signal_, KxInfinite);
  id_ = manager.AddTask(this);
}

TScriptTask::~TScriptTask() {
  // The step task stops first, so that no TaskStep runs on a task already partly taken down.
  step_task_.Stop();
  debugger_.reset();
  Reset();
  if (ScriptTaskManager) ScriptTaskManager->RemoveTask(this);
}

std::string TScriptTask::ClassName() const { return ClassNameOf(typeid(*this)); }

TSLContextImplementation& TScriptTask::Context() const {
  return As<TSLContextImplementation>(context_.Get());
}

void TScriptTask::SetContext(TSLContext* context) {
  // Holds the new context while the old one is dropped; if both are the same object, DropContext
  // could otherwise release its last reference.
  const TRef<TSLContext> held = context;
  DropContext();
  context_ = held;
  if (context_) context_->SetOnContinue([this](TSLContext&) { Continue(); });
}

void TScriptTask::DropContext() {
  if (!context_) return;
  // The callback captures this, so a context that outlives the task must lose it here.
  context_->SetOnContinue(nullptr);
  // The back pointer is cleared only when it still names this task; a context since started by
  // another task keeps its own.
  if (auto* context = dynamic_cast<TSLContextImplementation*>(context_.Get());
      context && context->ScriptTask() == this) {
    context->SetScriptTask(nullptr);
  }
  context_ = nullptr;
}

// Leaves state_ and the debugger alone. The destructor uses it too, to cut the context's ties to
// this task.
void TScriptTask::Reset() {
  script_ = nullptr;
  DropContext();
  error_text_.clear();
  SetFailureMessage("");
}

void TScriptTask::PushParameter(TSLObject* value) {
  if (!context_)
    throw Exception(Format("%s.PushParameter: Context not initialized", ClassName()));
  context_->OperandStack().Push(value);
}

TRef<TSLObject> TScriptTask::PopResult() {
  if (!context_) throw Exception(Format("%s.PopResult: Context not initialized", ClassName()));
  return context_->OperandStack().Pop(true);
}

void TScriptTask::LoadScript(const std::string& path) {
  TStorageManager& manager = CurrentStorageManager();
  // With positions, debugged or not, so that an error names its file and line.
  const TRef<TSLStorageObject> storage = manager.GetObject(path, saRead, true);
  TSLObject* data = storage->GetData();
  // Checked before script_ and context_ are replaced, so data of the wrong type leaves the earlier
  // pair in place.
  if (!Is<TSLBlock>(data))
    throw Exception(Format("%s.LoadScript: '%s' holds no script block", ClassName(), path));
  SetScript(static_cast<TSLBlock*>(data));
  SetContext(manager.CreateContext().Get());
  context_->SetScriptName(path);
}

void TScriptTask::Start() {
  if (state_ != stIdle) throw Exception(Format("%s.Start: script task not idle", ClassName()));
  if (!context_ || !script_)
    throw Exception(Format("%s.Start: no script or no context", ClassName()));
  // The debugger is made at the first debug start and kept for later runs of the same task.
  if (debug_mode_ && !debugger_) {
    if (!ScriptDebuggerFactory)
      throw Exception(Format("%s.Start: no script debugger", ClassName()));
    debugger_ = ScriptDebuggerFactory->CreateDebugger();
  }
  if (debug_mode_) {
    // A script decoded without positions (an archive's, shared by every run) runs as a copy
    // read with them.
    const TRef<TSLObject> positioned = CurrentStorageManager().WithPositions(*script_);
    if (Is<TSLBlock>(positioned.Get())) script_ = static_cast<TSLBlock*>(positioned.Get());
  }
  TSLContextImplementation& context = Context();
  context.PushBlock(script_.Get());
  context.ClearError();
  auto& top = As<TSLDictionary>(context.DictionaryStack().Peek(0));
  // Added only when absent, so a "log" that the dictionary already holds, perhaps from an earlier
  // run, stays.
  if (!top.Exists("log")) top.AddObject("log", MakeRef<TSLScriptLogProcedure>().Get());
  // TraceContext finds the task through this pointer, so it must be set before the interpreter
  // runs the context.
  context.SetScriptTask(this);
  context.SetDebugMode(debug_mode_);
  if (debug_mode_) {
    // One hook serves every task: each context in debug mode reports to its own task.
    interpreter_->SetTraceHook(&TScriptTask::TraceContext);
    debugger_->SetContext(&context);
    debugger_->Reset();
    // A storage ID of 0 means the text came from no storage, so there is no named script to give
    // the debugger.
    if (const TDbgInfo* info = GetElementDebugInfo(script_.Get()); info && info->GetStorageID()) {
      const uint16_t storage_id = info->GetStorageID();
      debugger_->AddScript(CurrentStorageManager().StorageIDs().GetIDInfo(storage_id).Name,
                           storage_id);
    }
    debugger_->NotifyStart();
    debugger_->SetScriptTask(this);
    // TaskStep turns this into stSteppingInto, so a debug run begins with a single step instead of
    // running on.
    state_ = stDebugStartRequested;
  } else {
    state_ = stStartRequested;
  }
  signal_.SetSignal(true);
}

void TScriptTask::Abort() {
  // With no run under way, stFailed would make TaskStep call Finish, and so OnFinished, for a run
  // that never was or has already ended.
  if (state_ == stIdle || state_ == stFinished || state_ == stFailed) return;
  state_ = stFailed;
  error_text_ = "script task aborted";
  SetFailureMessage(error_text_);
  // A task inside its own step finds the state at the end of it.
  signal_.SetSignal(true);
}

// Wakes the task without changing its mode: a script that waited while stepping over goes on
// stepping over, whereas Run would switch it to stRunning.
void TScriptTask::Continue() {
  if (state_ == stRunning || state_ == stSteppingInto || state_ == stSteppingOver)
    signal_.SetSignal(true);
}

void TScriptTask::StepInto() {
  Command(stSteppingInto);
  if (debugger_) debugger_->NotifyStep();
}

void TScriptTask::StepOver() {
  Command(stSteppingOver);
  if (debugger_) debugger_->NotifyStep();
}

void TScriptTask::Run() {
  Command(stRunning);
  if (debugger_) debugger_->NotifyRun();
}

// Sets the mode that the next ExecRun uses. A task that is idle, about to start or ended keeps its
// state, so a late command cannot revive it.
void TScriptTask::Command(TScriptTaskState state) {
  if (state_ != stRunning && state_ != stSteppingInto && state_ != stSteppingOver) return;
  state_ = state;
  signal_.SetSignal(true);
}

void TScriptTask::TaskStep() {
  switch (state_) {
    case stIdle:
      // The signal that started the last run may still be set and would end this wait at once.
      signal_.SetSignal(false);
      step_task_.WaitFor(signal_, KxInfinite);
      return;
    case stFinished:
    case stFailed:
      try {
        // Guarded apart from the try below: ReportFailure would set stFailed again and so bring a
        // second Finish for the same run.
        Finish(state_ == stFailed);
      } catch (...) {
        // The run has ended either way; its owner was told as far as it could be.
        DebugError(CurrentFailure().message + " - " + ClassName() + ".OnFinished");
      }
      return;
    default:
      break;
  }
  try {
    switch (state_) {
      case stStartRequested:
      case stDebugStartRequested: {
        const TScriptTaskState next = state_ == stStartRequested ? stRunning : stSteppingInto;
        // Called on the script's own task before the interpreter's first call; an exception from
        // it fails the run like one from the script.
        if (OnStarted) OnStarted(*this);
        // Unless OnStarted aborted the script.
        if (state_ != stFailed) state_ = next;
        break;
      }
      default:
        ExecRun(state_);
    }
  } catch (...) {
    ReportFailure(CurrentFailure());
  }
}

// Makes one interpreter call in the given mode, then decides from the context's state what the
// task waits for before its next step.
void TScriptTask::ExecRun(TScriptTaskState mode) {
  TSLContextImplementation& context = Context();
  if (context.GetState() == csBreakpoint) context.ResumeBreakpoint();
  // Tells how the last wait ended. If a word asked for a wait time of 500 and no signal came
  // within it, the result is wrTimeout and the script is resumed here with no object; if Continue
  // raised the signal first, this is skipped.
  if (step_task_.WaitResult() == wrTimeout && context.GetState() == csWaiting) {
    context.Resume(nullptr);
    if (mode == stSteppingInto && debugger_) debugger_->NotifyBreak();
  }
  bool finished = false;
  switch (mode) {
    case stRunning:
      finished = interpreter_->Run(context);
      break;
    case stSteppingInto:
      finished = interpreter_->StepInto(context);
      break;
    case stSteppingOver:
      finished = interpreter_->StepOver(context);
      break;
    default:
      throw Exception(Format("%s.ExecRun: internal error", ClassName()));
  }
  // An abort during the call ends the run as aborted, even when the script reached its end.
  if (state_ == stFailed) return;
  if (finished) {
    if (debug_mode_ && debugger_) debugger_->NotifyFinished();
    state_ = stFinished;
    return;
  }
  // Still set if a signal woke this step; left so, it could end the waits below at once.
  signal_.SetSignal(false);
  switch (context.GetState()) {
    case csRunning:
    case csBreakpoint:
      // The script has halted after a step or at a breakpoint, so only a signal, from a debugger
      // command, Continue or Abort, brings the next step.
      step_task_.WaitFor(signal_, KxInfinite);
      if (debug_mode_ && debugger_) debugger_->NotifyBreak();
      break;
    case csWaiting:
      // Ends at the wait time or earlier, when Continue or Abort raises the signal.
      step_task_.WaitFor(signal_, static_cast<int32_t>(context.WaitTime()));
      break;
    case csTimeSliceOver:
      // Every other ready task runs before the next slice.
      step_task_.WaitFor(signal_, 0);
      break;
    default:
      throw Exception("invalid interpreter state");
  }
}

void TScriptTask::Finish(bool failed) {
  // The outcome and stIdle are set before OnFinished, so the handler reads the right Failed, sees
  // IsActive false and is not refused by Start's idle check.
  SetFailed(failed);
  state_ = stIdle;
  // A run aborted while a word waits takes the wait with it: its object continues nothing more.
  if (context_) context_->AbandonWait();
  // Freed when the pool is next emptied, whatever OnFinished does.
  if (auto_free_) new TAutoFree(this);
  if (OnFinished) OnFinished(*this);
  // A failed run keeps the error text and position that ReportFailure gave the debugger.
  if (!failed && debug_mode_ && debugger_) {
    debugger_->SetStatusText("Script Finished!");
    debugger_->ClearPosition();
  }
}

void TScriptTask::ReportFailure(const TFailure& failure) {
  // Set before anything that can throw, so that the next step reaches Finish in any case.
  state_ = stFailed;
  // Stands when making the full text throws.
  std::string text = "Runtime error: internal error";
  try {
    text = RuntimeErrorText(failure.message);
  } catch (...) {
    // The text stays as far as it was made.
  }
  error_text_ = text;
  SetFailureMessage(failure.refusal ? failure.message : text);
  DebugError(text);
  if (debug_mode_ && debugger_) debugger_->SetStatusText(text);
  // The system beep of the original has no counterpart here.
  // What the run left on the stacks goes, once the debugger has been shown where it failed.
  try {
    if (context_) Context().CutBackToStart();
  } catch (...) {
    // What is left goes with the context.
  }
}

std::string TScriptTask::RuntimeErrorText(const std::string& message) {
  TSLObject* token = nullptr;
  if (context_) {
    TSLContextImplementation& context = Context();
    // The token recorded with the error is preferred; without one, the token the context is
    // currently at gives the position.
    token = context.ErrorToken() ? context.ErrorToken() : context.CurrentSourceToken();
  }
  const TDbgInfo* info = GetElementDebugInfo(token);
  if (!info || info->GetStorageID() == TStorageIDManager::kNoStorage)
    return "Runtime error: " + message;
  const std::string& storage_name =
      CurrentStorageManager().StorageIDs().GetIDInfo(info->GetStorageID()).Name;
  std::string text = Format("[%s, %d] Runtime error: ", FileNamePart(storage_name, fpName),
                            info->GetTokLine()) +
                     message;
  if (debug_mode_ && debugger_) {
    debugger_->ShowPosition(info->GetStorageID(), info->GetTokPos(), info->GetTokLength());
    debugger_->NotifyError();
  }
  return text;
}

void TScriptTask::TraceElement(TSLObject* token) {
  if (!debugger_) return;
  const TDbgInfo* info = GetElementDebugInfo(token);
  // A token without debug information, or at position 0, clears the marker, so that the debugger
  // does not go on showing the previous token.
  if (info && info->GetTokPos() != 0) {
    debugger_->ShowPosition(info->GetStorageID(), info->GetTokPos(), info->GetTokLength());
  } else {
    debugger_->ClearPosition();
  }
}

void TScriptTask::TraceContext(TSLContextImplementation& context, TSLObject* token) {
  // The cast gives nullptr for a context with no task or with another kind of task, and the trace
  // is then ignored.
  if (auto* task = dynamic_cast<TScriptTask*>(context.ScriptTask())) task->TraceElement(token);
}

}  // namespace tav
