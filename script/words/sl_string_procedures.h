#pragma once

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// The words on strings. Indexes are 0-based.

// string: its number of characters.
class TSLLengthProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// string index count: count characters from index on, cut off at the end; a negative index
// counts as 0.
class TSLGetSubStrProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// target index source: source's characters replace target's from index on, in the target
// object itself, which stays on the stack. The range must lie inside the target: a script
// error otherwise, and the target is unchanged.
class TSLPutSubStrProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// string pattern: the text before the first exact occurrence, the pattern, the text after it
// and true; only false when there is none.
class TSLSearchProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// string: the ASCII letters made capitals.
class TSLUppercaseProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// string length padchar: the string preceded by copies of padchar's first character up to
// length characters.
class TSLPadProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// string length padchar: the same with the copies appended.
class TSLPadrProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
