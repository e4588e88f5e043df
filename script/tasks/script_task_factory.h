#pragma once

#include <memory>

#include "script/tasks/script_task_interface.h"

namespace tav {

// Makes the script tasks that the storage manager hands out.
class TScriptTaskFactoryInterface {
 public:
  virtual ~TScriptTaskFactoryInterface() = default;
  virtual std::unique_ptr<TScriptTaskInterface> CreateScriptTask() = 0;
};

class TScriptTaskFactory final : public TScriptTaskFactoryInterface {
 public:
  std::unique_ptr<TScriptTaskInterface> CreateScriptTask() override;
};

}  // namespace tav
