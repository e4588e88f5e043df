#pragma once

#include <memory>
#include <string>

#include "script/tasks/script_task_interface.h"

namespace tav::test {

// A script text run as a script task of the storage manager's factory, in a context of its own,
// on the application's message loop, as the program runs its scripts.
class TScriptTaskRun {
 public:
  explicit TScriptTaskRun(const std::string& block_text);  // starts it
  ~TScriptTaskRun();
  TScriptTaskRun(const TScriptTaskRun&) = delete;
  TScriptTaskRun& operator=(const TScriptTaskRun&) = delete;

  bool Ended() const { return !task_->IsActive(); }
  // Runs the loop until the script has ended; then the operand stack as script text, bottom
  // first, or "error: " and the task's error text.
  std::string Finish();
  TScriptTaskInterface& Task() { return *task_; }
  // Runs another script in the same context, to its end, as Finish gives it.
  std::string Then(const std::string& block_text);
  // The native object of the script object a name of the context stands for.
  template <class TObject>
  TObject& Object(const std::string& name) {
    return *static_cast<TObject*>(NativeObject(name));
  }

 private:
  void Start(const std::string& block_text);
  void* NativeObject(const std::string& name) const;

  std::unique_ptr<TScriptTaskInterface> task_;
};

// The text as a string literal of script text, whatever characters it holds.
std::string ScriptString(const std::string& text);

// Runs the script to its end: TScriptTaskRun(text).Finish().
std::string RunScriptTask(const std::string& block_text);

}  // namespace tav::test
