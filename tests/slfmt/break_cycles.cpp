/*
 * Hands the value straight to EmptyReachableComposites, which does the emptying.
 */
#include "tests/slfmt/break_cycles.h"

#include "script/composites/reachable_composites.h"

namespace tav::test {

void BreakCycles(TSLObject* value) { EmptyReachableComposites(value); }

}  // namespace tav::test
