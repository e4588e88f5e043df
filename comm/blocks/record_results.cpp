/*
 * Walks an actor's records from the first, stops at a nonzero result and rewinds the actor.
 */
#include "comm/blocks/record_results.h"

#include "comm/client/vesk_actor.h"

namespace tav {

uint8_t FirstFailedResult(TVeskActor& actor) {
  uint8_t result = 0;
  for (actor.Reset(); result == 0 && actor.GetIndex() < actor.GetCount(); actor.Next()) {
    result = actor.GetResult();
  }
  actor.Reset();
  return result;
}

}  // namespace tav
