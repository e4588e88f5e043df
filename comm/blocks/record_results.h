#pragma once

#include <cstdint>

namespace tav {

class TVeskActor;

// The first result of the actor's records that is not 0, or 0 when all succeeded; the first
// record is current afterwards.
uint8_t FirstFailedResult(TVeskActor& actor);

}  // namespace tav
