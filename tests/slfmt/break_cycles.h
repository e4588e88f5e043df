#pragma once

#include "script/values/sl_object.h"

namespace tav::test {

// Empties every array and dictionary that value reaches, so that composites that hold each other
// are freed.
void BreakCycles(TSLObject* value);

}  // namespace tav::test
