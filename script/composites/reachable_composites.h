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
// Drops value's reference. The composites that nobody else holds any longer, directly or through
// composites still held, are emptied, so that those that hold each other are freed too; what is
// still held elsewhere stays as it is.
void LetGo(TRef<TSLObject>& value);

}  // namespace tav
