#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// Integer handles for script objects, so that a script can keep an object where only a number
// fits. An object keeps its handle, and stays alive, for the rest of the program; an integer
// that is no handle is refused, never taken for an address.
class TSLObjectHandles {
 public:
  static TSLObjectHandles& Instance();

  int64_t HandleOf(TSLObject* object);
  // An integer that HandleOf did not give raises "inttoobj: <integer> is no object handle".
  TSLObject* ObjectOf(int64_t handle) const;

 private:
  std::vector<TRef<TSLObject>> objects_;  // handle n is entry n - 1
  std::unordered_map<const TSLObject*, int64_t> handles_;
};

// object: pushes the object's handle.
class TSLObjToIntProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// handle: pushes the object of the handle.
class TSLIntToObjProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
