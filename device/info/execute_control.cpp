/*
 * Drives a handler step by step from a task that sleeps on one signal. While nothing is waited for
 * the signal stays set, so Step runs again and again, calling OnIdle or, after Execute, OnExecute.
 * Wait records an object, and Sleep then clears the signal until Continue or Execute is called
 * with that same object.
 */
#include "device/info/execute_control.h"

#include <typeinfo>

#include "runtime/exception.h"
#include "runtime/objects/class_name.h"

namespace tav {

TExecuteControl::TExecuteControl(const void* wait_object)
    : waited_(wait_object), task_("ExecuteControl") {
  signal_.SetSignal(wait_object == nullptr);
  task_.OnExecute = [this](TKxTask&) { Step(); };
  task_.Start();
  task_.WaitFor(signal_, KxInfinite);
}

TExecuteControl::~TExecuteControl() { task_.Stop(); }

void TExecuteControl::Wait(const void* object) {
  // The signal is left alone here; Sleep clears it when the step has ended, so a Continue within
  // the same step still cancels the wait.
  if (waited_) Refuse("Wait", "already in wait state");
  if (!object) Refuse("Wait", "need a valid object reference");
  waited_ = object;
}

void TExecuteControl::Continue(const void* object) {
  if (!waited_) Refuse("Continue", "not in wait state");
  if (object != waited_) Refuse("Continue", "waiting object missmatch");
  waited_ = nullptr;
  signal_.SetSignal(true);
}

void TExecuteControl::Execute(const void* sender) {
  if (state_ != csIdle) Refuse("Execute", "not in idle state");
  // Raises for a wrong sender before state_ is touched, so a refused Execute changes nothing.
  if (waited_) Continue(sender);
  state_ = csExecuting;
  Repeat = false;
  signal_.SetSignal(true);
}

void TExecuteControl::WriteLog(const std::string& text) const {
  if (OnLog) OnLog(text);
}

void TExecuteControl::StepFailed(const std::string& reason) const {
  if (OnStepFailed) OnStepFailed(reason);
}

void TExecuteControl::Step() {
  try {
    if (state_ == csIdle) {
      if (OnIdle) OnIdle(*this);
    } else {
      if (OnExecute) OnExecute(*this);
      // Repeat is not reset between calls: a handler that has set it is called again until it
      // clears it.
      if (!Repeat) state_ = csIdle;
    }
  } catch (...) {
    // Reported by the task runtime once: a raising step is not run again.
    state_ = csIdle;
    // The wait must be set up before the exception leaves the step.
    Sleep();
    throw;
  }
  Sleep();
}

void TExecuteControl::Sleep() {
  if (waited_) signal_.SetSignal(false);
  task_.WaitFor(signal_, KxInfinite);
}

void TExecuteControl::Refuse(const char* operation, const char* what) const {
  throw Exception(ClassNameOf(typeid(*this)) + "." + operation + ": " + what);
}

}  // namespace tav
