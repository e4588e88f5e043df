#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "device/services/service_item.h"

namespace tav {

// Work for a service that no window waits for, queued with the clients for its turn. The meaning
// of code and argument belongs to the service that runs it (the variable service: 1 deletes the
// section named by the argument, 2 adds one).
//   (new TServiceJob(2, "Mine"))->Execute(provider);  // the provider frees it after its run
class TServiceJob : public TServiceItem {
 public:
  using TExecuteEvent = std::function<void(TServiceJob& job, bool& free_after_execute)>;

  TServiceJob() = default;
  TServiceJob(int32_t code, std::string argument) : Code(code), Argument(std::move(argument)) {}

  // Queues the job, made with new, at provider, which owns it from then on: it frees the job
  // after its run, unless OnExecute sets FreeAfterExecute false; such a job belongs to whoever
  // keeps it and may be executed again. Queuing a queued job raises
  // "<class>.JobExecute: request already pending".
  void Execute(TServiceProvider& provider);

  // OnExecute, when set.
  virtual void DoExecute(bool& free_after_execute);

  TExecuteEvent OnExecute;
  int32_t Code = 0;
  std::string Argument;
};

}  // namespace tav
