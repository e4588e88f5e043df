#pragma once

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// The words that build composites from operands, and "getident".

// e1 ... en n: a new array [e1 ... en].
class TSLCreateArrayProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// key1 value1 ... keyN valueN n: a new dictionary with the pairs, the first added first; every
// key a name, none twice.
class TSLCreateDictProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// key1 value1 ... keyN valueN n type: a new record of the record type with the type's defaults,
// then the pairs set, the last pair first; every key a field of the type.
class TSLCreateRecordProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// n: a new empty dictionary with room for n entries.
class TSLDictProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// composite: its own name as a literal name.
class TSLGetCompositeIdentProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
