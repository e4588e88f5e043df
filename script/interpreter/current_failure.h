#pragma once

#include <string>

namespace tav {

// What the exception now being handled means to a script.
struct TFailure {
  // Its message: "out of memory" when memory ran out, "unknown failure" for an exception that
  // is no std::exception.
  std::string message;
  // A limit was exceeded or memory ran out: the interpreter raises it at once, after cutting
  // the stacks back.
  bool exceeds_limit = false;
  // The script raised a text of its own that nothing handled (EScriptRefusal).
  bool refusal = false;
};

// Only inside a catch block.
TFailure CurrentFailure();

}  // namespace tav
