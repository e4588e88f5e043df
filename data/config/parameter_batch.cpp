/*
 * Completes batches without a drive, running done synchronously, before Read or Write returns.
 */
#include "data/config/parameter_batch.h"

#include "data/parameters/parameter_service.h"

namespace tav {

void TOfflineParameterBatch::Read(TParameterService&, const std::vector<TParameter*>&, TDone done) {
  done();
}

void TOfflineParameterBatch::Write(TParameterService& service,
                                   const std::vector<TParameter*>& nodes, TDone done) {
  // An empty list skips straight to done; otherwise every node completes first.
  for (TParameter* node : nodes) node->WriteDone(service.Actor(), 2);
  done();
}

}  // namespace tav
