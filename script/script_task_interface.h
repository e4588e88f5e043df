#pragma once

namespace tav {

// What a running script needs of the script task that runs it.
class TScriptTaskInterface {
 public:
  virtual ~TScriptTaskInterface() = default;

  // Ends the script at the task's next step.
  virtual void Abort() = 0;
};

}  // namespace tav
