#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TScriptTaskInterface;
class TSLContext;

// What a script task in debug mode tells the script debugger, and what it asks of it.
class TScriptDebuggerInterface {
 public:
  virtual ~TScriptDebuggerInterface() = default;

  virtual TSLContext* GetContext() const = 0;
  virtual void SetContext(TSLContext* context) = 0;
  virtual TScriptTaskInterface* GetScriptTask() const = 0;
  virtual void SetScriptTask(TScriptTaskInterface* task) = 0;
  virtual std::string GetStatusText() const = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  // Forgets the scripts and the position of an earlier run.
  virtual void Reset() = 0;
  virtual void AddScript(const std::string& storage_name, uint16_t storage_id) = 0;
  virtual void NotifyError() = 0;
  virtual void NotifyRun() = 0;
  virtual void NotifyFinished() = 0;
  // The script halted: after a step, at a breakpoint, or resumed after a time-out while stepping.
  virtual void NotifyBreak() = 0;
  virtual void ShowPosition(uint16_t storage_id, int32_t position, int32_t length) = 0;
  virtual void ClearPosition() = 0;
  virtual void NotifyStart() = 0;
  virtual void NotifyStep() = 0;
};

}  // namespace tav
