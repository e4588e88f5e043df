#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/objects/ref_obj.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TObjLoaderManager;
class TScriptTaskInterface;
class TSLDictionary;

// Writes a storable object to a drive by running the device script that the manager's table
// names for its type, with the device's name and the object's stored form as the script's two
// parameters. One object at a time; the callback hears the end, failed or not (ErrorText holds
// why). GUI thread only.
class TObjectLoader {
 public:
  using TDone = std::function<void(TObjectLoader& loader)>;

  enum TLoaderState : uint8_t { lsIdle = 0, lsWriting = 9, lsFailed = 11 };

  explicit TObjectLoader(TObjLoaderManager& manager);
  ~TObjectLoader();

  // A start while a write runs takes over the running one's arguments.
  void Start(const std::string& type_name, TRef<TSLDictionary> object, TDone done,
             bool debug_mode, const std::string& device_name);
  void Reset();

  uint8_t State() const { return state_; }
  // Why the last write failed; empty when it did not.
  const std::string& ErrorText() const { return error_text_; }

 private:
  void Execute();
  void ScriptDone();
  void Fail(const std::string& text);

  TObjLoaderManager& manager_;
  uint8_t state_ = lsIdle;
  bool debug_mode_ = false;
  std::string type_name_;
  std::string device_name_;
  TRef<TSLDictionary> object_;
  TDone done_;
  std::string error_text_;
  std::unique_ptr<TScriptTaskInterface> script_;
  TKxSignal signal_;
  TKxTask task_{"ObjectLoader.Create"};  // last: its step uses the members above
};

}  // namespace tav
