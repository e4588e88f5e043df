#pragma once

#include "script/values/sl_object.h"

namespace tav {

// A built-in word: Execute takes its operands from the context's operand stack and pushes its
// results there. Built-ins are shared by every context and hold no state of a script.
class TSLInternalProcedure : public TSLObject {
 protected:
  TSLInternalProcedure() : TSLObject(skInternalProcedure, true) {}
};

template <>
struct TSLKindsOf<TSLInternalProcedure> : TSLKinds<skInternalProcedure, skInternalProcedure> {};

}  // namespace tav
