#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/exception.h"

namespace tav {

// How far one script may grow before it is stopped with a script error instead of taking the
// machine's memory or the native stack. The defaults lie far above what real scripts use (a
// few dozen operands, call depths in the tens, texts and tables of a few megabytes) and far
// below what exhausts a desktop machine (a full stack takes some tens of megabytes, one string
// or collection at its limit a few hundred).
struct TScriptLimits {
  // Values on one context's operand stack: about 8 bytes each besides the values themselves.
  int32_t operand_stack = 1'000'000;
  // Tokenizers on one context's execution stack, one per block, loop or call in progress: about
  // 100 bytes each, 250 with the locals of a procedure.
  int32_t execution_stack = 100'000;
  // Dictionaries on one context's dictionary stack, one per procedure call and per "begin":
  // more than execution levels, so that a runaway recursion of procedures, which takes one of
  // each per call, ends at the execution stack.
  int32_t dictionary_stack = 200'000;
  // Characters of one string that a script builds; more is refused as "out of memory".
  int64_t string_length = 256 * 1024 * 1024;
  // Elements of one array or dictionary; more is refused as "out of memory". Also keeps every
  // count within the 32 bits in which collections count.
  int32_t collection_count = 16 * 1024 * 1024;
};

// The limits of this process: script values and contexts live on one thread. A context takes
// its stack maxima when it is made; strings and collections are checked as they grow.
inline TScriptLimits& ScriptLimits() {
  static constinit TScriptLimits limits;
  return limits;
}

// A script grew past one of its limits, or memory ran out: a script error that the interpreter
// raises at once, after cutting the stacks back, so that raising it needs no room.
class TLimitExceeded : public Exception {
 public:
  using Exception::Exception;
};

[[noreturn]] void RaiseOutOfMemory();

// Raises "out of memory" for a string longer than a script may build.
inline void CheckStringLength(size_t length) {
  if (length > static_cast<uint64_t>(ScriptLimits().string_length)) RaiseOutOfMemory();
}

}  // namespace tav
