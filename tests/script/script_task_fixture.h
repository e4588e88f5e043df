#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "runtime/tasks/auto_release_task.h"
#include "script/tasks/script_task.h"
#include "script/tasks/script_task_manager.h"
#include "script/storage/storage_manager.h"
#include "tests/support/debug_capture.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav::test {

// Script tasks on a scheduler that the test steps: a storage manager whose one plug-in holds
// script texts by name, the built-in words, a script task manager and factory, an autorelease
// pool emptied every 10 ms, and the debug log captured. The interpreter's slice is 2 ms.
class ScriptTaskFixture : public ::testing::Test {
 protected:
  ScriptTaskFixture();
  ~ScriptTaskFixture() override;

  // Stores the script text under the name.
  void AddScript(const std::string& name, const std::string& text);
  // A new task with the stored script loaded, which keeps the positions of its text.
  std::unique_ptr<TScriptTask> LoadedTask(const std::string& name);
  // Stores the script text under the name and starts a new task with it.
  std::unique_ptr<TScriptTask> Started(const std::string& name, const std::string& text);
  // Whether the debug log holds the line.
  bool Logged(const std::string& line) const;
  // Steps the scheduler until the task is idle again; false when it is not within the time.
  bool RunUntilIdle(const TScriptTask& task);
  bool PumpUntil(const std::function<bool()>& done, int timeout_ms = 10000);
  TKxScheduler& Scheduler() { return scheduler_.Scheduler(); }

  ScopedMainScheduler scheduler_;
  DebugCapture debug_;
  std::shared_ptr<std::map<std::string, std::string>> texts_;
  TStorageManager storage_;
  TScriptTaskManager manager_;
  TAutoReleaseTask auto_release_;
};

}  // namespace tav::test
