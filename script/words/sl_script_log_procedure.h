#pragma once

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// "log" (text): writes the text to the debug log as an information line.
class TSLScriptLogProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
