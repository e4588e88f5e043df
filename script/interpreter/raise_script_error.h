#pragma once

#include <string>

namespace tav {

class TSLContext;

// How native code raises a script exception: the word "raisese" runs next with the message, so
// the script sees an exception whose "Msg" is the message. The calling word returns at once
// and pushes nothing more. The exception keeps the position of the word that raised it. When
// the operand or execution stack is full, the exception is raised at once instead.
void RaiseScriptError(TSLContext& context, const std::string& message);

}  // namespace tav
