#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tav {

class TScriptTaskInterface;

// The list of live script tasks, for the script task window and for the shell, which waits for
// the active ones before it ends. Change handlers hear of tasks added and removed, not of their
// states. GUI thread only.
class TScriptTaskManager {
 public:
  using TChangeHandler = std::function<void(TScriptTaskManager& manager)>;

  // Appends the task and gives its ID: 1, 2, 3 and so on, never used again.
  uint32_t AddTask(TScriptTaskInterface* task);
  void RemoveTask(TScriptTaskInterface* task);
  TScriptTaskInterface* GetTask(int32_t index) const;
  int32_t GetCount() const { return static_cast<int32_t>(tasks_.size()); }
  // -1 when the task is not listed.
  int32_t IndexOfTask(const TScriptTaskInterface* task) const;
  int32_t GetActiveCount() const;

  void NotifyChange();
  // The owner (a window) names the handler for its removal.
  void AddChangeHandler(const void* owner, TChangeHandler handler);
  // Removes the first handler of the owner.
  void RemoveChangeHandler(const void* owner);

 private:
  struct TOnChangeEvent {
    const void* owner;
    TChangeHandler handler;
  };

  std::vector<TScriptTaskInterface*> tasks_;
  std::vector<TOnChangeEvent> change_handlers_;
  uint32_t last_id_ = 0;
};

// The program's script task manager, nullptr until the start-up code creates it.
extern TScriptTaskManager* ScriptTaskManager;

}  // namespace tav
