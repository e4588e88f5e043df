#pragma once

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// The words that load and save script values through the storage manager. In a context in
// debug mode the scripts they load are announced to the debugger of the context's script task.

// path: the value stored under path, with the positions of its script text.
class TSLLoadObjProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// path access: the storage object of path opened with access "R", "W" or "RW" (any case).
class TSLLoadStoObjProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// path object: stores object under path.
class TSLSaveObjProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
