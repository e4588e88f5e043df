#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// Integer handles for script objects, so that a script can keep an object where only a number
// fits. An object keeps its handle, and stays alive, as long as a HandleOf of it has not been
// given back by Release: for the rest of the program when a script took it by "objtoint". An
// integer that is no handle is refused, never taken for an address.
class TSLObjectHandles {
 public:
  static TSLObjectHandles& Instance();

  // The object's handle, held once more.
  int64_t HandleOf(TSLObject* object);
  // An integer that names no held object raises "inttoobj: <integer> is no object handle".
  TSLObject* ObjectOf(int64_t handle) const;
  // Gives one HandleOf back; the last lets the object go, and its handle may name another.
  void Release(int64_t handle);

 private:
  struct TEntry {
    TRef<TSLObject> object;  // none while the handle is free
    int64_t holds = 0;
  };

  // The entry of a held object's handle; anything else raises.
  size_t IndexOf(int64_t handle) const;

  std::vector<TEntry> entries_;  // handle n is entry n - 1
  std::vector<int64_t> free_;    // handles given back, for the next objects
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
