#pragma once

#include <vector>

#include "script/composites/sl_composite.h"

namespace tav {

// Every composite that value is or holds, at any depth, each once; value first. A record holds
// its record type and its values array.
std::vector<TSLComposite*> ReachableComposites(TSLObject* value);
// Empties every array and dictionary that value reaches, so that composites that hold each other
// are freed once nobody needs them.
void EmptyReachableComposites(TSLObject* value);

}  // namespace tav
