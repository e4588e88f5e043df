/*
 * Posts a failed task's error text; success or an empty text shows nothing.
 */
#include "script/tasks/show_script_error.h"

#include "runtime/show_message.h"

namespace tav {

void ShowScriptError(TScriptTaskInterface& ended) {
  if (ended.Failed() && !ended.GetErrorText().empty()) PostShowMessage(ended.GetErrorText());
}

}  // namespace tav
