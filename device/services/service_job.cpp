/*
 * Hands a job to a provider's queue and forwards its run to the handler set on it.
 */
#include "device/services/service_job.h"

#include "device/services/service_provider.h"

namespace tav {

void TServiceJob::Execute(TServiceProvider& provider) {
  provider.JobExecute(*this);
  pending_ = true;
}

void TServiceJob::DoExecute(bool& free_after_execute) {
  if (OnExecute) OnExecute(*this, free_after_execute);
}

}  // namespace tav
