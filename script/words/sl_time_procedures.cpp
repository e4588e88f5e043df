/*
 * Pushes the current local time as text made by FormatDateTime. The date and time words use fixed
 * formats, while the third pops its format from the operand stack.
 */
#include "script/words/sl_time_procedures.h"

#include "runtime/text/format_date_time.h"
#include "script/interpreter/sl_operands.h"

namespace tav {

void TSLDateProcedure::Execute(TSLContext& context) {
  PushString(context, FormatDateTime("ddddd", LocalTimeNow()));
}

void TSLTimeProcedure::Execute(TSLContext& context) {
  PushString(context, FormatDateTime("tt", LocalTimeNow()));
}

void TSLDateTimeProcedure::Execute(TSLContext& context) {
  PushString(context, FormatDateTime(PopString(context), LocalTimeNow()));
}

}  // namespace tav
