/*
 * Gives tests a script task whose setters and actions do nothing and whose getters return fixed
 * answers. It keeps no state: a script or context that is set is not remembered, and the getters
 * for them return null. A test derives from it and overrides the calls it wants to observe.
 */
#pragma once

#include <string>

#include "script/tasks/script_task_interface.h"

namespace tav::test {

// A script task that stands behind a context and does nothing; a test overrides what it watches.
class TIdleScriptTask : public TScriptTaskInterface {
 public:
  TSLBlock* GetScript() const override { return nullptr; }
  void SetScript(TSLBlock*) override {}
  TSLContext* GetContext() const override { return nullptr; }
  void SetContext(TSLContext*) override {}
  bool GetAutoFree() const override { return false; }
  void SetAutoFree(bool) override {}
  bool GetDebugMode() const override { return false; }
  void SetDebugMode(bool) override {}
  std::string GetErrorText() const override { return ""; }
  // Reports an active task even after Abort, since no call here changes the answer.
  bool IsActive() const override { return true; }
  uint32_t GetID() const override { return 1; }
  TScriptDebuggerInterface* GetDebugger() const override { return nullptr; }
  void Reset() override {}
  void PushParameter(TSLObject*) override {}
  TRef<TSLObject> PopResult() override { return nullptr; }
  void LoadScript(const std::string&) override {}
  void Start() override {}
  void Abort() override {}
  void Continue() override {}
};

}  // namespace tav::test
