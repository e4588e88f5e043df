#pragma once

#include <string>

#include "runtime/exception.h"

namespace tav {

class TSLContextImplementation;
class TSLObject;

// Raises a script exception: the execution stack is unwound to the innermost protected block of
// "tryexcept" or "tryfinally", and the operand and dictionary stacks are cut back to where that
// block began before its handler gets the exception. Without a handler the run ends: the
// exception's message ("Msg" of a dictionary, a string's text) leaves as an Exception. Any
// failure on the way leaves the error in progress, so that it ends the run.
void RaiseException(TSLContextImplementation& context, TSLObject* exception);

// What leaves the run when nothing handles a text that the script raised itself: the script's
// own word to the user (a refusal with its reason), which needs no place in the script to be
// understood.
class EScriptRefusal : public Exception {
 public:
  using Exception::Exception;
};

// Raises the exception that "raisese" makes of message, a dictionary whose "Msg" is message, at
// once: for errors after which the stacks may have no room for scheduling "raisese".
void RaiseMessageNow(TSLContextImplementation& context, const std::string& message);

}  // namespace tav
