/*
 * Keeps the list of script tasks and the count of works, and tells the change handlers when either
 * changes. The list holds plain pointers that it does not own, so a task must remove itself before
 * it goes. Works share their counter with the manager through works_, which lets a work end after
 * the manager has gone.
 */
#include "script/tasks/script_task_manager.h"

#include <algorithm>

#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/tasks/script_task_interface.h"

namespace tav {

TScriptTaskManager* ScriptTaskManager = nullptr;

// Works still alive hold the same record and read this pointer before they report.
TScriptTaskManager::~TScriptTaskManager() { works_->manager = nullptr; }

uint32_t TScriptTaskManager::AddTask(TScriptTaskInterface* task) {
  tasks_.push_back(task);
  NotifyChange();
  return ++last_id_;
}

void TScriptTaskManager::RemoveTask(TScriptTaskInterface* task) {
  const auto found = std::find(tasks_.begin(), tasks_.end(), task);
  // An unlisted task is ignored, and no handler is called.
  if (found == tasks_.end()) return;
  tasks_.erase(found);
  NotifyChange();
}

TScriptTaskInterface* TScriptTaskManager::GetTask(int32_t index) const {
  if (index < 0 || index >= GetCount())
    throw Exception(Format("TScriptTaskManager.GetTask: index %d out of range", index));
  return tasks_[static_cast<size_t>(index)];
}

int32_t TScriptTaskManager::IndexOfTask(const TScriptTaskInterface* task) const {
  const auto found = std::find(tasks_.begin(), tasks_.end(), task);
  return found == tasks_.end() ? -1 : static_cast<int32_t>(found - tasks_.begin());
}

int32_t TScriptTaskManager::GetActiveCount() const {
  return static_cast<int32_t>(std::count_if(
      tasks_.begin(), tasks_.end(), [](const TScriptTaskInterface* task) { return task->IsActive(); }));
}

// Runs over a copy, since a change to change_handlers_ during the loop would invalidate its
// iterators. A handler removed by an earlier one is therefore still called in this round.
void TScriptTaskManager::NotifyChange() {
  // A handler may add or remove handlers; those called are the ones present now.
  const std::vector<TOnChangeEvent> handlers = change_handlers_;
  for (const TOnChangeEvent& entry : handlers) entry.handler(*this);
}

void TScriptTaskManager::AddChangeHandler(const void* owner, TChangeHandler handler) {
  change_handlers_.push_back({owner, std::move(handler)});
}

void TScriptTaskManager::RemoveChangeHandler(const void* owner) {
  const auto found = std::find_if(change_handlers_.begin(), change_handlers_.end(),
                                  [owner](const TOnChangeEvent& entry) { return entry.owner == owner; });
  if (found != change_handlers_.end()) change_handlers_.erase(found);
}

TScriptWork::TScriptWork(TScriptTaskManager& manager, std::string failure)
    : works_(manager.works_), failure_(std::move(failure)) {
  ++works_->count;
  manager.NotifyChange();
}

TScriptWork::~TScriptWork() {
  // Counted down before the handlers run, so that GetWorkCount no longer includes this work when
  // they ask.
  --works_->count;
  TScriptTaskManager* manager = works_->manager;
  if (!manager) return;
  try {
    // An empty failure means success, so only the change is announced.
    if (!failure_.empty() && manager->OnWorkFailed) manager->OnWorkFailed(failure_);
    manager->NotifyChange();
  } catch (const std::exception& e) {
    DebugError(e.what());  // it ends wherever it is let go, even while the stack unwinds
  }
}

}  // namespace tav
