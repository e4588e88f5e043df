#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav {

class TScriptTaskInterface;

// The list of live script tasks, for the script task window and for the shell, which waits for
// the active ones and the works of scripts (TScriptWork) before it ends. Change handlers hear of
// tasks and works added and removed, not of their states. GUI thread only.
class TScriptTaskManager {
 public:
  using TChangeHandler = std::function<void(TScriptTaskManager& manager)>;

  TScriptTaskManager() = default;
  ~TScriptTaskManager();  // works that outlive it end unheard
  TScriptTaskManager(const TScriptTaskManager&) = delete;
  TScriptTaskManager& operator=(const TScriptTaskManager&) = delete;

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

  int32_t GetWorkCount() const { return works_->count; }
  // Hears why a work of a script failed.
  std::function<void(const std::string& failure)> OnWorkFailed;

 private:
  friend class TScriptWork;
  struct TWorks {
    TScriptTaskManager* manager;
    int32_t count = 0;
  };

  struct TOnChangeEvent {
    const void* owner;
    TChangeHandler handler;
  };

  std::vector<TScriptTaskInterface*> tasks_;
  std::vector<TOnChangeEvent> change_handlers_;
  uint32_t last_id_ = 0;
  std::shared_ptr<TWorks> works_ = std::make_shared<TWorks>(TWorks{this});
};

// Work that a script started and that goes on after the script's call has returned, such as a
// configuration load, held by what the work calls back at its end. It ends when it goes: failed
// with its failure, which the manager's OnWorkFailed hears, unless End was given none.
class TScriptWork {
 public:
  // The failure it ends with unless End is called.
  TScriptWork(TScriptTaskManager& manager, std::string failure);
  ~TScriptWork();
  TScriptWork(const TScriptWork&) = delete;
  TScriptWork& operator=(const TScriptWork&) = delete;

  // The outcome: empty when the work succeeded.
  void End(std::string failure) { failure_ = std::move(failure); }

 private:
  std::shared_ptr<TScriptTaskManager::TWorks> works_;
  std::string failure_;
};

// The program's script task manager, nullptr until the start-up code creates it.
extern TScriptTaskManager* ScriptTaskManager;

}  // namespace tav
