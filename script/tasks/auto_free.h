#pragma once

#include <memory>

#include "runtime/objects/ref_obj.h"
#include "script/tasks/script_task_interface.h"

namespace tav {

// Frees a script task when the autorelease pool is next emptied: a task cannot free itself
// from inside its own step.
class TAutoFree final : public TRefObj {
 public:
  // Created autoreleased; takes the task over.
  explicit TAutoFree(TScriptTaskInterface* task) : TRefObj(true), task_(task) {}

 private:
  std::unique_ptr<TScriptTaskInterface> task_;
};

}  // namespace tav
