#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "runtime/objects/ref_obj.h"

namespace tav {

class TScriptDebuggerInterface;
class TSLBlock;
class TSLContext;
class TSLObject;

// One script run on the cooperative scheduler, as its owner and the script see it: the owner
// gives it a script and a context, pushes arguments, starts it and reads the results or the
// error once OnFinished is called.
class TScriptTaskInterface {
 public:
  using THandler = std::function<void(TScriptTaskInterface& task)>;

  virtual ~TScriptTaskInterface() = default;

  virtual TSLBlock* GetScript() const = 0;
  virtual void SetScript(TSLBlock* script) = 0;
  virtual TSLContext* GetContext() const = 0;
  // The context continues this task when a waiting word is continued.
  virtual void SetContext(TSLContext* context) = 0;
  // A task that frees itself after it has called OnFinished.
  virtual bool GetAutoFree() const = 0;
  virtual void SetAutoFree(bool auto_free) = 0;
  virtual bool GetDebugMode() const = 0;
  virtual void SetDebugMode(bool debug_mode) = 0;
  virtual std::string GetErrorText() const = 0;
  virtual bool IsActive() const = 0;
  virtual uint32_t GetID() const = 0;
  // The debugger of a task started in debug mode, nullptr before.
  virtual TScriptDebuggerInterface* GetDebugger() const = 0;
  // Drops script and context and forgets the error.
  virtual void Reset() = 0;
  virtual void PushParameter(TSLObject* value) = 0;
  virtual TRef<TSLObject> PopResult() = 0;
  // Loads the script block stored under the path, with the positions of its text, into a new
  // context.
  virtual void LoadScript(const std::string& path) = 0;
  virtual void Start() = 0;
  // Ends the script at the task's next step.
  virtual void Abort() = 0;
  // Wakes the task after a word that waited was continued.
  virtual void Continue() = 0;

  // The last run ended by a failure or an abort.
  bool Failed() const { return failed_; }
  // What the user reads of that failure: a text that the script raised itself, its word to the
  // user, as it is; else the runtime error line (GetErrorText), which names file and line.
  const std::string& FailureMessage() const { return failure_message_; }

  THandler OnFinished;
  THandler OnStarted;

 protected:
  void SetFailed(bool failed) { failed_ = failed; }
  void SetFailureMessage(std::string message) { failure_message_ = std::move(message); }

 private:
  bool failed_ = false;
  std::string failure_message_;
};

}  // namespace tav
