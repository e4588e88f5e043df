/*
 * Pops a string and passes it to the debug log, pushing nothing back.
 */
#include "script/words/sl_script_log_procedure.h"

#include "runtime/debug/debug_manager.h"
#include "script/interpreter/sl_operands.h"

namespace tav {

void TSLScriptLogProcedure::Execute(TSLContext& context) {
  tav::DebugInfo(PopString(context));
}

}  // namespace tav
