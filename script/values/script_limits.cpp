/*
 * Holds the one throw behind the header's string length check.
 */
#include "script/values/script_limits.h"

namespace tav {

void RaiseOutOfMemory() { throw TLimitExceeded("out of memory"); }

}  // namespace tav
