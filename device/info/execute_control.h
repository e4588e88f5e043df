#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TDataItem;

// Steps a long operation (saving or loading a configuration file, item by item) on its own task
// "ExecuteControl" on the main scheduler. Each Execute gives one call of OnExecute, more while the
// handler sets Repeat; between them the task calls OnIdle. A step that must wait for a transfer
// to end calls Wait with the object that will call Continue; the task sleeps until then. The
// objects waited for are compared by address only. GUI thread only.
class TExecuteControl {
 public:
  using TStepEvent = std::function<void(TExecuteControl& control)>;

  enum TState : uint8_t { csIdle = 0, csExecuting = 1 };

  // With a wait object the control begins waiting for it; without one it begins stepping.
  explicit TExecuteControl(const void* wait_object = nullptr);
  ~TExecuteControl();
  TExecuteControl(const TExecuteControl&) = delete;
  TExecuteControl& operator=(const TExecuteControl&) = delete;

  // Misuse raises "TExecuteControl.<operation>: ..." and changes nothing.
  void Wait(const void* object);
  void Continue(const void* object);
  // Ends a wait for sender, as its Continue does, and runs one execute step.
  void Execute(const void* sender);
  void WriteLog(const std::string& text) const;
  // A step that learns only after it waited that its item could not be done tells the owner so.
  void StepFailed(const std::string& reason) const;

  TState State() const { return state_; }
  bool Waiting() const { return waited_ != nullptr; }

  TStepEvent OnIdle;
  TStepEvent OnExecute;
  std::function<void(const std::string& text)> OnLog;
  std::function<void(const std::string& reason)> OnStepFailed;

  // Set by the owner before Execute and read by the step handler.
  int32_t StepType = 0;
  TDataItem* Item = nullptr;  // not owned
  // Set by the step handler to be called again.
  bool Repeat = false;

 private:
  void Step();
  // Until Continue or Execute while waiting, else until the next scheduler round.
  void Sleep();
  [[noreturn]] void Refuse(const char* operation, const char* what) const;

  TState state_ = csIdle;
  const void* waited_ = nullptr;
  TKxSignal signal_;
  TKxTask task_;  // last: its step uses the members above
};

}  // namespace tav
