/*
 * Creates script tasks as TScriptTask, owned by the caller through their interface.
 */
#include "script/tasks/script_task_factory.h"

#include "script/tasks/script_task.h"

namespace tav {

std::unique_ptr<TScriptTaskInterface> TScriptTaskFactory::CreateScriptTask() {
  return std::make_unique<TScriptTask>();
}

}  // namespace tav
