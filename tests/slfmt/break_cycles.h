#pragma once

#include "script/sl_object.h"

namespace tav::test {

// Empties every array and dictionary that value reaches, so that composites that hold each other
// are freed.
void BreakCycles(TSLObject* value);

}  // namespace tav::test
