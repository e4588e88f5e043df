/*
 * Takes one string off the operand stack and passes it to the debug output.
 */
#include "script/sl_script_log_procedure.h"

#include "runtime/debug/debug_manager.h"
#include "script/sl_operands.h"

namespace tav {

void TSLScriptLogProcedure::Execute(TSLContext& context) {
  tav::DebugInfo(PopString(context));
}

}  // namespace tav
